/*
 * Drives one character's skeleton on track 0. Awake finds the skeleton, and ApplySkin waits until
 * it is valid before it sets the skin and loops idle. SetAnimation can attach OnComplete, which
 * chooses what follows: idle, or in funny mode an emotion that attaches it again. While the
 * component is enabled, a TrialSkin event runs the skin step again.
 */
#include "gameplay/character/PlayerAnimationController.h"

#include "foundation/EventDispatcher.h"
#include "foundation/GameData.h"
#include "gameplay/character/CharacterState.h"
#include "platform/core/Random.h"
#include "platform/data/ComponentRegistry.h"

using namespace engine;

void PlayerAnimationController::Visit(FieldVisitor& v) {
  v.Enum("typePlayer", typePlayer);
  v.Field("isUseFunnyAnim", isUseFunnyAnim);
  v.Field("skeletonAnimation", skeletonAnimation);
  v.Field("skeletonDataAsset", skeletonDataAsset);
  v.Field("keepSkeletonUpright", keepSkeletonUpright);
}

void PlayerAnimationController::LateUpdate() {
  SkeletonAnimation* sa = skeletonAnimation.get();
  // Cancels the turn a child skeleton takes from the rolling ball. A skeleton on this same object
  // is left alone, since resetting it would turn the ball itself.
  if (keepSkeletonUpright && sa && sa->object() != object() && sa->transform().rotation() != 0)
    sa->transform().SetRotation(0);
}

void PlayerAnimationController::Awake() {
  if (!skeletonAnimation) skeletonAnimation.Reset(GetComponentInChildren<SkeletonAnimation>(true));
  if (skeletonDataAsset.empty()) skeletonDataAsset = typePlayer == TypePlayer::Blue ? "blue" : "red";
  ActiveSkeleton(true);
  SetSkin();
}

void PlayerAnimationController::OnEnable() {
  // OnDisable removes the listener with a callback built from the same object and method, so the
  // two must change together.
  GameTool::EventDispatcher::RegisterListener(GameTool::EventID::TrialSkin,
                                              GameTool::EventCallback(this, &PlayerAnimationController::OnTrialSkin));
}

void PlayerAnimationController::OnDisable() {
  GameTool::EventDispatcher::RemoveListener(GameTool::EventID::TrialSkin,
                                            GameTool::EventCallback(this, &PlayerAnimationController::OnTrialSkin));
}

void PlayerAnimationController::OnTrialSkin() { SetSkin(); }

std::string PlayerAnimationController::SkinName() const {
  GameData* gd = GameData::I();
  int id = gd ? gd->SkinSelectedID() : 0;
  // Id 3 on Blue gives "B3"; without game data the id is 0.
  return std::string(typePlayer == TypePlayer::Blue ? "B" : "R") + std::to_string(id);
}

void PlayerAnimationController::SetSkin() { StartSequence(ApplySkin()); }

Sequence PlayerAnimationController::ApplySkin() {
  co_await Until([this] {
    // Looked up again at each check, as the skeleton may not have been there in Awake. Before it
    // is valid, SetAnimation would return without playing idle.
    if (!skeletonAnimation) skeletonAnimation.Reset(GetComponentInChildren<SkeletonAnimation>(true));
    return skeletonAnimation && skeletonAnimation->valid();
  });
  nameSkin = SkinName();
  skeletonAnimation->SetSkin(nameSkin);
  SetAnimation(CharacterState::Idle, true, 1, true);
}

void PlayerAnimationController::SetDataSkeleton() {
  SkeletonAnimation* sa = skeletonAnimation.get();
  if (!sa) return;
  sa->dataName = skeletonDataAsset;
  sa->Initialize(true);
}

void PlayerAnimationController::ActiveSkeleton(bool value) {
  SkeletonAnimation* sa = skeletonAnimation.get();
  if (!sa) return;
  // On a shared object only the skeleton component is switched, because deactivating the object
  // would also stop this controller.
  if (sa->object() == object())
    sa->SetEnabled(value);
  else
    sa->object()->SetActive(value);
}

void PlayerAnimationController::SetAnimation(const std::string& name, bool loop, float time, bool hasComplete) {
  SkeletonAnimation* sa = skeletonAnimation.get();
  // A name the skeleton lacks leaves the current animation running.
  if (!sa || !sa->valid() || !sa->HasAnimation(name)) return;
  auto entry = sa->SetAnimation(0, name, loop);
  if (!entry) return;
  entry->timeScale = time;
  if (hasComplete) {
    // The handler tests this reference, so a completion that comes after the component is gone
    // does nothing.
    Ref<PlayerAnimationController> self(this);
    entry->Complete += [self](TrackEntry&) {
      if (self) self->OnComplete();
    };
  }
}

void PlayerAnimationController::OnComplete() {
  if (!isUseFunnyAnim) {
    // A looping idle reports every loop; it is already playing what we would set.
    auto cur = skeletonAnimation ? skeletonAnimation->GetCurrent(0) : nullptr;
    if (cur && cur->loop && cur->animationName() == CharacterState::Idle) return;
    SetAnimation(CharacterState::Idle, true, 1, true);
    return;
  }
  // The count alternates between 2 and 1, so a new index is drawn on every second completion and
  // each drawn emotion is played twice in a row.
  if (randomValueCount == 2) randomValue = Random::Range(0, 4);
  randomValueCount = randomValueCount == 2 ? 1 : 2;
  const std::string& name = CharacterState::Emotions[randomValue];
  SkeletonAnimation* sa = skeletonAnimation.get();
  // If the skeleton lacks the emotion, laugh plays without the handler, and the chain rests until
  // another call attaches it.
  if (sa && sa->HasAnimation(name))
    SetAnimation(name, false, 1, true);
  else
    SetAnimation(CharacterState::Laugh, false, 1, false);
}

TWINROLL_COMPONENT(PlayerAnimationController);
