/*
 * Prepares a level in Awake and afterwards holds the start marks that serve as checkpoints. The
 * characters come from LevelManager, are moved to their marks, and the positions are then copied
 * to the session as the first checkpoints. Placement has to precede the iris, which opens around
 * the blue character.
 */
#include "gameplay/level/SetupLevel.h"

#include "foundation/GameData.h"
#include "gameplay/GameplayServices.h"
#include "gameplay/character/HealthManager.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/character/PlayerController.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"

using namespace engine;

namespace {
void PlaceOn(PlayerController* p, Object* mark) {
  if (!p || !mark) return;
  Vec3 pos = mark->transform().position();
  p->transform().SetPosition(pos);
  // The physics body keeps a position of its own, so it is moved along with the transform.
  if (auto* rb = p->GetComponent<Rigidbody2D>()) rb->SetPosition(pos.xy());
}
}  // namespace

void SetupLevel::Visit(FieldVisitor& v) {
  v.Field("leftLimiter", leftLimiter);
  v.Field("rightLimiter", rightLimiter);
  v.Field("boundCamera", boundCamera);
  v.Field("starPosRed", starPosRed);
  v.Field("starPosBlue", starPosBlue);
  v.Enum("levelType", levelType);
  v.Enum("typeMap", typeMap);
}

SetupLevel* SetupLevel::Find() {
  if (Exists()) return Instance();
  if (!Engine::HasCurrent()) return nullptr;
  return Engine::Current().FindObjectOfType<SetupLevel>();
}

TypeMap SetupLevel::CurrentTypeMap() {
  SetupLevel* s = Find();
  // Theme components can therefore ask at any time, even in a scene without a set-up.
  return s ? s->typeMap : TypeMap::Jungle;
}

void SetupLevel::Awake() {
  if (!CheckInstance()) return;
  if (LevelManager* lm = LevelManager::Find()) {
    playerRed = lm->playerRed;
    playerBlue = lm->playerBlue;
  }
  // The flag lives in the session and outlasts the scene, so a death cut short by a reload would
  // otherwise still count as in progress.
  isRevive() = false;
  if (!playerRed || !playerBlue) Log::Warning("SetupLevel: the level controller lacks a character (playerRed / playerBlue)");
  if (!starPosRed || !starPosBlue) Log::Warning("SetupLevel: a start mark is missing (starPosRed / starPosBlue)");
  PlaceOn(playerRed.get(), starPosRed.get());
  PlaceOn(playerBlue.get(), starPosBlue.get());
  LevelManager::currentPosRed() = GetCheckPointPos(true);
  LevelManager::currentPosBlue() = GetCheckPointPos(false);
  if (HealthManager* hm = HealthManager::Find()) hm->SetActiveControllerUI(true);
  Vec3 blue = playerBlue ? playerBlue->transform().position() : Vec3{};
  gameplay::OpenIris(blue.x, blue.y);
  if (leftLimiter && rightLimiter && boundCamera) {
    Vec3 l = leftLimiter->transform().position();
    // Only x is taken from the boundary; the wall keeps its height and depth.
    leftLimiter->transform().SetPosition(Vec3(boundCamera->left, l.y, l.z));
    Vec3 r = rightLimiter->transform().position();
    rightLimiter->transform().SetPosition(Vec3(boundCamera->right, r.y, r.z));
  }
  if (levelType != LevelType::RescueLevel)
    if (GameData* gd = GameData::I()) gd->SetRescueSkinID(-1);
}

// A null mark clears the reference, after which GetCheckPointPos returns zero.
void SetupLevel::SetCheckPoint(bool isFire, Transform* mark) {
  Object* o = mark ? mark->object() : nullptr;
  if (isFire)
    starPosRed.Reset(o);
  else
    starPosBlue.Reset(o);
}

Vec3 SetupLevel::GetCheckPointPos(bool isFire) const {
  Object* o = isFire ? starPosRed.get() : starPosBlue.get();
  return o ? o->transform().position() : Vec3{};
}

TWINROLL_COMPONENT(SetupLevel);
