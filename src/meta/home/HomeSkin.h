// The home scene's showcase: Red and Blue side by side in the worn skin, cheerful after a
// won level and sad after a lost one. The arrows step through `listIdSkin` (a stepped-to
// skin that is unlocked is worn at once); a locked skin can be tried for one level or got
// by rewarded advert. A trial lasts until the showcase is next created.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"

namespace engine {
class SkeletonAnimation;
class TrackEntry;
}  // namespace engine

class HomeSkin : public engine::Component {
 public:
  TR_COMPONENT(HomeSkin)
  /// `trySkinSelectedID` while no trial runs.
  static constexpr int kNoTrial = 100;

  engine::Ref<engine::SkeletonAnimation> skeletonAnimationRed, skeletonAnimationBlue;
  engine::Ref<engine::Object> trySkinBtn, getSkinBtn;
  /// Optional buttons bound on creation (the arrows, try and get).
  engine::Ref<engine::Object> nextSkinBtn, preSkinBtn;
  std::vector<std::string> animNamesFailed{"sad"};
  std::vector<std::string> animNamesVic{"laugh", "laugh2", "win1", "win2"};
  std::vector<int> listIdSkin{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
  int curentSkin = 1;
  int curentIndex = 0;
  bool isHaveInListIdSkin = false;
  std::string currenAnim;
  int repeatedAnimation = 0;
  int repeateLimit = 2;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void NextSkin();
  void PreSkin();
  void TrySkin();
  void GetSkin();
  /// Re-reads the worn skin (on TrialSkin).
  void ShowSkinWhenTry();
  void ShowSkin();
  /// "idle_home" for 2 s of game time, then a cheerful (isVic) or sad animation.
  void BackAnim(bool isVic);
  /// Plays `name` on both characters ("laugh" when the rig lacks it).
  void PlayAnim(const std::string& name, bool loop);
  /// One completed loop of the current animation (the completion handler).
  void OnLoopDone();

 private:
  void FindInList();
  void Wear(int id);
  std::string RandomVic(int firstN) const;
  engine::Sequence PlayLater(std::string name, bool loop);
  engine::Sequence BackAnimRun(bool isVic);
  engine::Sequence SkinLater(int id);
  int playToken_ = 0;
};
