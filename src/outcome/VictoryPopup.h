// The victory popup (page "VictoryPage"), shown when a level is won at or above the remote
// mergeLevel: the level's coins (at least 100) and a needle sweeping over five multiplier
// zones (x2 x3 x5 x3 x2). "No thanks" takes the plain amount; the reward button stops the
// needle and, after a rewarded advert, grants the amount times the zone under it. The coins
// fly into the counter and the home scene loads.
//
// Also here: the chapter progress bar (LevelProgressManager), the strip of level notes
// (LevelProgressNotes, LevelNote) and the celebration effect (UiConfetti).
#pragma once
#include <string>
#include <vector>

#include "foundation/SceneSingleton.h"
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/tween/Tween.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine
class ItemLevel;

/// A burst of confetti pieces on a canvas (the popup's celebration effects).
class UiConfetti : public engine::Component {
 public:
  TR_COMPONENT(UiConfetti)
  std::string sprite = "pages/confetti";
  int count = 24;
  float speed = 900;
  void Visit(engine::FieldVisitor& v) override;
  void Play();
  void Stop();
  void Update() override;
  bool isPlaying() const { return playing_; }

 private:
  struct Piece {
    engine::Ref<engine::Object> obj;
    engine::Vec2 vel;
    float spin = 0;
  };
  std::vector<Piece> pieces_;
  bool playing_ = false;
  float age_ = 0;
};

class VictoryPopup : public engine::Component {
 public:
  TR_COMPONENT(VictoryPopup)

  int valueCoin = 0;
  int valueXCoin = 2;
  int indexSlotSlider = 0;
  bool arrowMoveLeft = false;
  bool isGetReward = false;
  bool isScale = false;
  engine::Vec3 coinRewardObjStartTrans{};
  /// x limits of the five zones, left to right (6 values).
  std::vector<float> listLimitPosXSlotSlider;
  std::vector<engine::Ref<engine::Text>> listTextSlotSlider;
  std::vector<engine::Ref<UiConfetti>> listEffectWin;

  engine::Ref<engine::Button> rewardCoinButton, noThanksButton;
  engine::Ref<engine::Object> blockClickObj;
  engine::Ref<engine::RectTransform> arrowRect;
  engine::Ref<engine::Text> valueCoinCollectedValueText, valueRewardCoinText, valueCoinEffectRewardText;
  engine::Ref<engine::Object> coinRewardObj, target, coinIntanceReward;

  /// Needle speed in canvas units per second; the multipliers of the five zones.
  static constexpr float kNeedleSpeed = 400;
  static constexpr int kZoneMultiplier[5] = {2, 3, 5, 3, 2};
  /// The smallest amount the popup grants.
  static constexpr int kMinCoins = 100;

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void RewardCoinButtonClick();
  void NoThanksButtonClick();
  void CloseButtonClick();
  void StopSlider();
  /// The zone holding x (lower limits inclusive), or -1 outside all zones.
  int ZoneAt(float x) const;
  /// What the reward button shows: "Claim " + valueCoin x valueXCoin.
  std::string RewardText() const;

 private:
  void Sweep();
  void UpdateZone();
  engine::Sequence NoThanksDelay();
  engine::Sequence Celebrate();
  engine::Sequence CoinShow(int amount);
  engine::TweenHandle needle_;
  engine::SequenceHandle noThanks_{}, celebrate_{};
  int lastZone_ = -1;
  bool bound_ = false;
};

/// The chapter progress bar: the icons of the chapter holding CurrentLevel and a bar that
/// fills to the level just won.
class LevelProgressManager : public AFramework::SceneSingleton<LevelProgressManager> {
 public:
  TR_COMPONENT(LevelProgressManager)
  std::vector<engine::Ref<ItemLevel>> itemLevel;
  engine::Ref<engine::Image> slider;
  engine::Vec2 normalSize{56, 56}, specialSize{92, 92};
  /// Background sprite of the icons up to the current one.
  std::string selectedImage = "pages/node_done";
  int currentLevel = 0;

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void Start() override;
  /// First level index (0-based entry) of the chapter on show and the position in it.
  int chapterStart() const { return chapterStart_; }
  int positionInChapter() const { return a_; }
  /// Icons marked as reached.
  int markedIcons() const { return marked_; }
  float targetFill() const { return target_; }

 private:
  engine::Sequence Grow(float from, float to);
  int chapterStart_ = 0, a_ = 0, marked_ = 0;
  float target_ = 0;
};

/// One note of the strip: three children (coin, rescue, bonus level), a picture per state.
class LevelNote : public engine::Component {
 public:
  TR_COMPONENT(LevelNote)
  /// Pictures by state: 0 done, 1 current, 2 later.
  std::vector<std::string> normal, rescue, coin;
  void Visit(engine::FieldVisitor& v) override;
  /// type: the level list's LevelType (0 rescue, 1 boss, 2 coin, 3 bonus).
  void UpdateImage(int type, int state);
  int shownChild() const { return shown_; }
  int shownState() const { return state_; }

 private:
  engine::Object* Child(int i) const;
  int shown_ = -1, state_ = -1;
};

/// The strip of the chapter's 15 level notes shown as a level starts.
class LevelProgressNotes : public AFramework::SceneSingleton<LevelProgressNotes> {
 public:
  TR_COMPONENT(LevelProgressNotes)
  std::vector<engine::Ref<LevelNote>> levelNotes;
  engine::Ref<engine::Image> bossImage;
  bool canDeative = false;
  bool isDeactive = false;
  bool showedBanner = false;
  /// Fade out by itself 3 s after the first frame.
  bool fadeOnStart = true;

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void LoadLevelProgress(bool isEnd = false);
  void EndGameHandle();
  void SetCanDeactive();
  void ForceDisable();

 private:
  engine::Object* Child0() const;
  engine::Sequence FadeLater();
};
