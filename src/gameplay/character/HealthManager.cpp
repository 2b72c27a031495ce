/*
 * Keeps one health pool for both characters and the bar that shows it. HurtPlayer filters a hit,
 * subtracts it, writes it to the journal, plays a hurt animation and redraws the bar; once the
 * pool is used up it reports the failed level and hands over to the level controller through
 * Rewin. Awake and ResetHealth fill the pool from GameData.
 */
#include "gameplay/character/HealthManager.h"

#include "foundation/GameData.h"
#include "gameplay/character/CharacterState.h"
#include "gameplay/GameplayServices.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/character/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "services/API.h"
#include "services/FirebaseRemote.h"
#include "platform/data/ComponentRegistry.h"

using namespace engine;

void HealthManager::Visit(FieldVisitor& v) {
  v.Field("healthBarSpeed", healthBarSpeed);
  v.Field("visualHealth", visualHealth);
  v.Field("controllerUI", controllerUI);
  v.Field("isDead", isDead);
}

HealthManager* HealthManager::Find() {
  if (Exists()) return Instance();
  // Tested first because the scene search below needs a current engine.
  if (!Engine::HasCurrent()) return nullptr;
  return Engine::Current().FindObjectOfType<HealthManager>();
}

void HealthManager::Awake() {
  if (!CheckInstance()) return;
  currentHealth = GameData::HeathPlayer();
  startHeath = GameData::HeathPlayer();
  isPlaying = true;
  HandleHealthBar();
}

void HealthManager::HurtPlayer(float damageToGive, TypePlayer typePlayer, const Object* source) {
  if (typePlayer != TypePlayer::Red && typePlayer != TypePlayer::Blue) return;
  LevelManager* lm = LevelManager::Find();
  PlayerController* hurt = lm ? lm->GetPlayer(typePlayer) : nullptr;
  // A dead character's hit is dropped before it can vibrate, be logged or cost health. Without a
  // level controller, `hurt` is null and the hit still counts.
  if (hurt && hurt->isCheckDead) return;
  gameplay::VibrateOnce();
  // With the remote flag off, a hit takes 10 whatever was asked, so a pool of 3 is used up at
  // once; with it on, a hit of 1 leaves 2.
  float applied = FirebaseRemote::Instance()->gameRemote.hasHealth ? damageToGive : 10.f;
  currentHealth -= applied;
  gameplay::Journal::Current().hurts.push_back(
      {engine().time().time, static_cast<int>(typePlayer), applied, source ? source->name() : std::string()});
  // The selected character plays the animation, even when the other one was hit.
  if (PlayerController* selected = lm ? lm->GetSelectedPlayer() : nullptr) {
    const auto& names = CharacterState::Hurt;
    selected->SwitchAnimation(names[Random::Range(0, static_cast<int>(names.size()))], 1);
  }
  HandleHealthBar();
  if (currentHealth <= 0) {
    GameData* gd = GameData::I();
    TrackingManager::Instance()->TrackEvent("Lv_Failed" + std::to_string(gd ? gd->CurrentLevel() : 0));
    currentHealth = 0;
    gameplay::Journal::Current().deaths.push_back({engine().time().time, static_cast<int>(typePlayer)});
    if (lm) lm->Rewin(typePlayer);
  }
}

void HealthManager::HandleHealthBar() {
  // A full value of 0 gives an empty bar instead of a division by zero.
  if (Image* bar = visualHealth.get()) bar->fillAmount = startHeath > 0 ? currentHealth / startHeath : 0.f;
}

void HealthManager::ResetHealth() {
  currentHealth = startHeath = GameData::HeathPlayer();
  HandleHealthBar();
}

void HealthManager::SetActiveControllerUI(bool value) {
  if (Object* ui = controllerUI.get()) ui->SetActive(value);
}

TWINROLL_COMPONENT(HealthManager);
