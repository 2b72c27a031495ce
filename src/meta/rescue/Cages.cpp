/*
 * Opens the rescue cage and ends the level. A hero entering the trigger with its key sends that
 * key flying to its own lock; the arrival callback opens the lock and calls CheckWin, which goes
 * on only with both locks open. From there the animator's Smile event, or CheckWin itself without
 * an animator, leads to Smile and WinShow, which completes the level. The flags isOpend and
 * smiled_ and the flying pair keep these stages from running twice.
 */
#include "meta/rescue/Cages.h"

#include "gameplay/GameplayServices.h"
#include "gameplay/character/PlayerController.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/level/SetupLevel.h"
#include "platform/anim/FrameAnimator.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

using namespace engine;

void Cages::Visit(FieldVisitor& v) {
  v.Field("isRedUnlocked", isRedUnlocked);
  v.Field("isBlueUnlocked", isBlueUnlocked);
  v.Field("redSprite", redSprite);
  v.Field("blueSprite", blueSprite);
  v.Field("red", red);
  v.Field("blue", blue);
  v.Field("redSkeleton", redSkeleton);
  v.Field("blueSkeleton", blueSkeleton);
  v.Field("hepl", hepl);
  v.Field("animator", animator);
  v.Field("collider2D", collider2D);
  v.Field("collider", collider);
}

void Cages::Start() {
  GameData* gd = meta::Data();
  skinId = meta::RescueSkinForLevel(gd ? gd->CurrentLevel() : 0);
  // A negative id falls back to skin 0, so the captives have something to wear.
  if (skinId < 0) skinId = 0;
  captives_.red = redSkeleton;
  captives_.blue = blueSkeleton;
  captives_.Wear(skinId, "scary_start");
  if (Object* h = hepl.get()) h->SetActive(true);
  if (!animator) animator.Reset(GetComponent<FrameAnimator>());
  if (FrameAnimator* a = animator.get()) {
    Ref<Cages> self(this);
    // The handler reaches the cage through a Ref, and its id is kept in hook_ so that OnDestroy
    // can take it off the animator again.
    hook_ = a->EventFired += [self](const std::string&, const std::string& ev) {
      if (ev == "Smile")
        if (Cages* c = self.get()) c->Smile();
    };
  }
}

void Cages::OnDestroy() {
  if (FrameAnimator* a = animator.get(); a && hook_) a->EventFired.Remove(hook_);
}

void Cages::Update() {
  if (captives_.pending()) captives_.Apply();
}

void Cages::OnTriggerEnter2D(Collider2D* other) {
  if (isOpend || !other || !other->CompareTag("Player")) return;
  PlayerController* pc = other->GetComponentInParent<PlayerController>();
  LevelManager* lm = LevelManager::Find();
  if (!pc || !lm) return;
  const bool isRed = pc->typePlayer == TypePlayer::Red;
  // Bound to the members of the hero that touched the cage, so setting flying below marks only
  // that hero's key as sent.
  bool& unlocked = isRed ? isRedUnlocked : isBlueUnlocked;
  bool& flying = isRed ? redFlying_ : blueFlying_;
  const bool carries = isRed ? lm->isCollectRedHeart : lm->isCollectBlueHeart;
  if (unlocked || flying || !carries) return;
  // Set before the key leaves: the lock opens only on arrival, and a hero touching the trigger
  // again in between would send the key twice.
  flying = true;
  Ref<SpriteRenderer> lock = isRed ? redSprite : blueSprite;
  Vec2 at = lock ? lock->transform().position().xy() : transform().position().xy();
  Ref<Cages> self(this);
  Ref<Collider2D> last(other);
  lm->MoveKeyToCage(isRed, at, [self, isRed, lock, last] {
    Cages* c = self.get();
    if (!c || c->isOpend) return;
    gameplay::PlaySound("unlock");
    (isRed ? c->isRedUnlocked : c->isBlueUnlocked) = true;
    if (SpriteRenderer* s = lock.get()) s->sprite = isRed ? c->red : c->blue;
    c->CheckWin(last.get());
  }, true);
}

void Cages::CheckWin(Collider2D* last) {
  if (isOpend || !isRedUnlocked || !isBlueUnlocked) return;
  if (Object* h = hepl.get()) h->SetActive(false);
  isOpend = true;
  GameData* gd = meta::Data();
  // A skin already owned leaves the stored rescue id as it is, so no new offer is recorded.
  if (gd && !gd->CheckSkinUnlock(skinId)) gd->SetRescueSkinID(skinId);
  if (FrameAnimator* a = animator.get()) a->SetTrigger("Action");
  else Smile();  // a cage without a breaking animation laughs at once
  TypeMap map = SetupLevel::CurrentTypeMap();
  gameplay::PlaySound(map == TypeMap::Factory || map == TypeMap::Magma ? "destroyCageMetal" : "destroyCage");
  if (Collider2D* c = collider2D.get()) c->SetEnabled(false);
  if (Collider2D* c = collider.get()) c->SetEnabled(false);
  // Only the vertical speed is replaced: a hero moving sideways at 4 leaves with (4, 25).
  if (last)
    if (Rigidbody2D* rb = last->GetComponentInParent<Rigidbody2D>()) rb->SetVelocity({rb->velocity().x, kThrowSpeed});
}

void Cages::Smile() {
  // Both the Smile event and CheckWin lead here, and the win must start only once.
  if (smiled_) return;
  smiled_ = true;
  for (auto* r : {&redSkeleton, &blueSkeleton})
    if (SkeletonAnimation* sa = r->get(); sa && sa->valid()) sa->SetAnimation(0, "laugh", true);
  gameplay::PlaySound("rescueSmile");
  StartSequence(WinShow());
}

Sequence Cages::WinShow() {
  LevelManager* lm = LevelManager::Find();
  if (lm) lm->SetActiveControlUIGameplay(false);
  PlayerController* heroes[2] = {lm ? lm->GetPlayerRed() : nullptr, lm ? lm->GetPlayerBlue() : nullptr};
  for (PlayerController* p : heroes)
    if (p) p->PlayVictoryAnim();
  PlayerController::canMovePlayer() = false;
  gameplay::PlaySound("winGame");
  co_await Wait(1);
  for (PlayerController* p : heroes)
    if (p) p->controllerActive = false;
  Vec3 at = transform().position();
  // Completed waits for the zoom's callback, which looks the level manager up again because time
  // has passed since lm was read.
  gameplay::ZoomInInGame(at.x, at.y, [] {
    if (LevelManager* l = LevelManager::Find()) l->Completed();
  });
}

TWINROLL_COMPONENT(Cages);
