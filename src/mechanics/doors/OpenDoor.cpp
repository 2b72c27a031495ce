/*
 * Opens the door once both characters have brought their keys, then runs the level's ending.
 * `state` records which heart is lit: 0 none, 1 red, 2 blue, 3 both. Trigger entries and
 * SetState() feed the same Has methods, and the second colour leads to HasAll(), which lights the
 * full heart, turns the camera to the door and checks for victory. From there the ending runs
 * through timed steps and a camera zoom to the level's Completed().
 */
#include "mechanics/doors/OpenDoor.h"

#include "gameplay/camera/CameraController.h"
#include "gameplay/GameplayServices.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/character/PlayerController.h"
#include "platform/camera/FollowCamera.h"
#include "platform/physics/Collider2D.h"
#include "platform/tween/Tweens.h"
#include "platform/data/ComponentRegistry.h"

using namespace engine;

namespace {
LevelManager* Level() { return LevelManager::Find(); }
bool RedHasKey() {
  LevelManager* lm = Level();
  return lm && lm->isCollectRedHeart;
}
bool BlueHasKey() {
  LevelManager* lm = Level();
  return lm && lm->isCollectBlueHeart;
}
void Show(const Ref<Object>& o, bool on) {
  if (Object* x = o.get()) x->SetActive(on);
}
TweenHandle AlphaTween(SpriteRenderer* s, float alpha, float duration) {
  // The tween's callbacks hold a Ref instead of the raw pointer, so they can notice when the
  // sprite has gone during the fade.
  Ref<SpriteRenderer> ref(s);
  return TweenAlpha(
      Ref<Object>(s->object()), [ref] { return ref ? ref->color : Color::Clear(); },
      [ref](Color c) {
        if (ref) ref->color = c;
      },
      alpha, duration);
}
}  // namespace

void OpenDoor::Visit(FieldVisitor& v) {
  v.Field("redHeart", redHeart);
  v.Field("blueHeart", blueHeart);
  v.Field("fullHeart", fullHeart);
  v.Field("effHeart", effHeart);
  v.Field("dimLight", dimLight);
  v.Field("boxCollider", boxCollider);
  v.Field("center1", center1);
  v.Field("fireWork1", fireWork1);
  v.Field("fireWork2", fireWork2);
  v.Field("fire1", fire1);
  v.Field("fire2", fire2);
  v.Field("zoomZone", zoomZone);
  v.Field("influenceZone", influenceZone);
}

void OpenDoor::Awake() {
  if (!CheckInstance()) return;
  // Both marks start transparent, so the first fade in has something to reveal.
  for (auto* mark : {redHeart.get(), blueHeart.get()})
    if (mark) mark->color.a = 0;
}

void OpenDoor::Fade(const Ref<SpriteRenderer>& s, float alpha, float duration, float delay) {
  if (SpriteRenderer* r = s.get()) AlphaTween(r, alpha, duration).SetDelay(delay);
}

void OpenDoor::OnTriggerEnter2D(Collider2D* other) {
  if (!other || !other->CompareTag("Player")) return;
  PlayerController* pc = other->object()->GetComponentInParent<PlayerController>();
  if (!pc) return;
  if (pc->typePlayer == TypePlayer::Red) HasRed();
  else if (pc->typePlayer == TypePlayer::Blue) HasBlue();
}

void OpenDoor::OnTriggerExit2D(Collider2D* other) {
  if (!other || !other->CompareTag("Player")) return;
  PlayerController* pc = other->object()->GetComponentInParent<PlayerController>();
  if (!pc) return;
  // Only the character whose heart is lit can put it out by leaving. In state 3 neither test
  // matches, so a completed door stays complete.
  if ((pc->typePlayer == TypePlayer::Red && state == 1) || (pc->typePlayer == TypePlayer::Blue && state == 2)) HasNone();
}

void OpenDoor::SetState(int index) {
  switch (index) {
    case 1: HasRed(); break;
    case 2: HasBlue(); break;
    case 3: HasAll(); break;
    default: HasNone(); break;
  }
}

void OpenDoor::HasRed() {
  if (!RedHasKey()) return;
  // Blue is already lit, so red completes the pair. In states 1 and 3 nothing happens, which keeps
  // a repeated entry from replaying the sound and the fade.
  if (state == 2) {
    HasAll();
  } else if (state == 0) {
    gameplay::PlaySound("heartShow1");
    Fade(redHeart, 1, kFade);
    state = 1;
  }
}

void OpenDoor::HasBlue() {
  if (!BlueHasKey()) return;
  if (state == 1) {
    HasAll();
  } else if (state == 0) {
    gameplay::PlaySound("heartShow1");
    Fade(blueHeart, 1, kFade);
    state = 2;
  }
}

void OpenDoor::HasNone() {
  if (state == 2 && BlueHasKey()) {
    Fade(blueHeart, 0, kFade);
    state = 0;
  } else if (state == 1 && RedHasKey()) {
    Fade(redHeart, 0, kFade);
    state = 0;
  }
}

void OpenDoor::HasAll() {
  // `state` still names the heart lit first, so the other one is faded in here. It must not become
  // 3 before this choice is made.
  if (state == 2) {
    gameplay::PlaySound("heartShow2");
    Fade(redHeart, 1, kFade);
  } else if (state == 1) {
    gameplay::PlaySound("heartShow2");
    Fade(blueHeart, 1, kFade);
  }
  if (SpriteRenderer* full = fullHeart.get())
    AlphaTween(full, 1, kFade).SetDelay(kFade).OnComplete([] { gameplay::PlaySound("heartShow3"); });
  if (SpriteRenderer* light = dimLight.get()) {
    // The light waits for the second heart's fade, rises to full and then flickers.
    TweenSequence flicker = DOSequence();
    flicker.AppendInterval(kFade).Append(AlphaTween(light, 1, kFade));
    // Each pair is a target alpha and a duration in seconds. The six steps last 1.3 s in all and
    // end at full alpha.
    static constexpr float kFlicker[][2] = {{0.5f, 0.3f}, {1, 0.2f}, {0.5f, 0.2f}, {1, 0.2f}, {0.5f, 0.2f}, {1, 0.2f}};
    for (const auto& step : kFlicker) flicker.Append(AlphaTween(light, step[0], step[1]));
    flicker.SetTarget(light->object());
  }
  state = 3;
  LevelManager* lm = Level();
  FollowCamera* cam = lm ? lm->followCamera.get() : nullptr;
  // The level's own camera comes first; the controller is asked only when the level offers none.
  if (!cam && CameraController::Exists()) cam = CameraController::Instance()->followCamera.get();
  if (lm) lm->cameraTarget.TargetTransform.Reset(object());
  if (cam) cam->SetFirstTarget(&transform());
  Show(influenceZone, true);
  Show(zoomZone, true);
  CheckVictory();
}

void OpenDoor::CheckVictory() {
  // The keys are checked again because SetState(3) reaches HasAll() without any key test.
  // `isVictory` lets the ending start just once.
  if (!RedHasKey() || !BlueHasKey() || isVictory) return;
  isVictory = true;
  // The accessor returns a reference to a flag that belongs to the class, so this one assignment
  // covers both characters.
  PlayerController::canMovePlayer() = false;
  Show(effHeart, true);
  gameplay::PlaySound("yeah");
  GotoDoorCenter();
}

void OpenDoor::GotoDoorCenter() {
  LevelManager* lm = Level();
  if (lm) {
    lm->SetForwardFocus(false);
    lm->SetActiveControlUIGameplay(false);
  }
  gameplay::PlaySound("winGame");
  if (lm) {
    if (PlayerController* red = lm->GetPlayerRed()) red->PlayVictoryAnim();
    if (PlayerController* blue = lm->GetPlayerBlue()) blue->PlayVictoryAnim();
  }
  StartSequence(ShowComplete());
}

Sequence OpenDoor::ShowComplete() {
  // Counted from the victory, the fireworks start at 1.5 s, and the controllers go off and the
  // zoom begins at 2.5 s. The earlier wait leaves time for the victory animations.
  co_await Wait(1.5);
  if (ParticleSystem* f = fireWork1.get()) f->Play();
  if (ParticleSystem* f = fireWork2.get()) f->Play();
  Show(boxCollider, true);
  co_await Wait(1.0);
  if (LevelManager* lm = Level()) {
    if (PlayerController* red = lm->GetPlayerRed()) red->controllerActive = false;
    if (PlayerController* blue = lm->GetPlayerBlue()) blue->controllerActive = false;
  }
  Vec3 centre = fullHeart ? fullHeart->transform().position() : transform().position();
  // The zoom calls back later, when the door may be gone; the Ref turns that call into a no-op.
  Ref<OpenDoor> self(this);
  gameplay::ZoomInInGame(centre.x, centre.y, [self] {
    if (self) self->ShowCompletePanel();
  });
}

void OpenDoor::ShowCompletePanel() {
  if (LevelManager* lm = Level()) lm->Completed();
}

TWINROLL_COMPONENT(OpenDoor);
TWINROLL_COMPONENT(Door);
