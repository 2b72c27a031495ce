/*
 * Lets the matching character pick up a key, flies it to the key display and reports the result to
 * the level. The trigger check leads to Take(), which sets the level's colour flag and `colect`;
 * Update() then moves the key until Arrive() selects the display state and hides the picture. The
 * colour flag is set before the flight, so OpenDoor accepts the key while it is still in the air.
 */
#include "mechanics/doors/Key.h"

#include "gameplay/GameplayServices.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/character/PlayerController.h"
#include "gameplay/level/SetupLevel.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderable.h"
#include "platform/ui/RectTransform.h"
#include "platform/data/ComponentRegistry.h"

using namespace engine;

void Key::Visit(FieldVisitor& v) {
  v.Enum("typeKey", typeKey);
  v.Field("spriteHeart", spriteHeart);
  v.Field("boxTrigger", boxTrigger);
}

void Key::Awake() {
  if (!boxTrigger) boxTrigger.Reset(GetComponent<Collider2D>());
  if (!spriteHeart) spriteHeart.Reset(GetComponentInChildren<SpriteRenderer>(true));
}

void Key::OnTriggerEnter2D(Collider2D* other) {
  if (!other || !other->CompareTag("Player")) return;
  if (colect || (boxTrigger && !boxTrigger->enabled())) return;
  PlayerController* pc = other->object()->GetComponentInParent<PlayerController>();
  if (!pc || pc->typePlayer != typeKey) return;
  Take();
}

void Key::Take() {
  SetupLevel* setup = SetupLevel::Find();
  bool rescue = setup && setup->levelType == SetupLevel::LevelType::RescueLevel;
  gameplay::PlaySound(rescue ? "KeyCollect" : "heartCollect");
  if (Collider2D* t = boxTrigger.get()) t->SetEnabled(false);
  // The dressing around the picture (a glow, a halo) marks a key still to take: it stays
  // out of the flight and is not left behind at the key display.
  for (Renderable* r : object()->GetComponentsInChildren<Renderable>())
    if (r != spriteHeart.get()) r->SetEnabled(false);
  gameplay::Vibrate(HapticType::MediumImpact);
  colect = true;
  if (LevelManager* lm = LevelManager::Find()) {
    if (typeKey == TypePlayer::Blue) lm->isCollectBlueHeart = true;
    else if (typeKey == TypePlayer::Red) lm->isCollectRedHeart = true;
  }
}

Vec2 Key::KeyDisplayPosition() {
  LevelManager* lm = LevelManager::Find();
  Object* display = lm ? lm->keyInUI.get() : nullptr;
  // The zero vector stands for "no display", which is why Update() checks `keyInUI` before it uses
  // this position.
  if (!display) return {};
  if (auto* rt = display->GetComponent<RectTransform>())
    if (Camera* cam = Camera::main()) return cam->ScreenToWorldPoint(rt->ScreenPosition());
  return display->transform().position().xy();
}

void Key::Update() {
  if (!colect) return;
  LevelManager* lm = LevelManager::Find();
  if (!lm || !lm->keyInUI) {
    // Nowhere to fly to: the key is counted where it is rather than flying to the origin.
    Log::Warning("Key " + object()->name() + ": the level has no key display (LevelManager keyInUI)");
    Arrive();
    return;
  }
  // Recomputed every frame, since a display on the screen maps to a new world point whenever the
  // camera moves.
  Vec2 goal = KeyDisplayPosition();
  Vec2 p = Vec2::MoveTowards(transform().position().xy(), goal, kFlightSpeed * engine().time().deltaTime);
  transform().SetPosition(p);
  if ((p - goal).Length() < 1e-5f) Arrive();
}

void Key::Arrive() {
  // Clearing this first ends the flight, so Update() does not arrive twice.
  colect = false;
  if (LevelManager* lm = LevelManager::Find()) {
    // Both flags give 3, blue alone 1, and anything else 2. OpenDoor's `state` numbers the single
    // colours the other way round, with 1 for red.
    int state = (lm->isCollectRedHeart && lm->isCollectBlueHeart) ? 3 : (lm->isCollectBlueHeart ? 1 : 2);
    lm->SelectKey(state);
  }
  if (SpriteRenderer* s = spriteHeart.get()) s->SetEnabled(false);
}

TWINROLL_COMPONENT(Key);
