// The level map (page "SelectLevelPage"): the choice between the jungle and the factory
// map (`SelectPage`), one button per level (`ItemSelectLevelController`) and, per map, the
// flag on the next level to play and the scroll position chosen from the progress
// (`MapLevelSelecting`).
//
// Button L is playable when L <= LevelUnlocked + 1 and level L is not a bonus level; it
// plays level L (the saved CurrentLevel becomes L, as the play button reads it). A level
// whose scene is not built yet says "Coming Soon!" and the map stays.
#pragma once
#include <string>

#include "foundation/LevelProgressData.h"
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"

namespace engine {
class Image;
class Text;
class RectTransform;
}  // namespace engine

class ItemSelectLevelController : public engine::Component {
 public:
  TR_COMPONENT(ItemSelectLevelController)
  enum class Frame { Gray, Green, Blue };

  /// The level number shown (1-based).
  int level = 1;
  LevelProgressData::LevelType levelType = LevelProgressData::LevelType::Coin;
  engine::Ref<engine::Image> frameImage;
  engine::Ref<engine::Object> iconLock, levelSkippedNotifObj;
  engine::Ref<engine::Text> levelText;
  std::string frameGraySprite = "pages/frame_gray", frameGreenSprite = "pages/frame_green",
              frameBlueSprite = "pages/frame_blue";

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void OnEnable() override;

  /// Type, number, lock icon and frame from LevelUnlocked.
  void SetUp();
  /// Plays this level when it is playable; otherwise nothing happens.
  void Click();
  /// Whether a click plays the level.
  bool Playable() const;
  Frame frame() const { return frame_; }
  /// Type of level `level` in the level list (Coin when the list lacks it).
  static LevelProgressData::LevelType TypeOf(int level);

 private:
  Frame frame_ = Frame::Gray;
  bool bound_ = false;
};

class MapLevelSelecting : public engine::Component {
 public:
  TR_COMPONENT(MapLevelSelecting)
  engine::Ref<engine::Object> flag;
  /// 30 for the first map, anything else for the second.
  int maxLevel = 30;
  /// Parent of the level buttons in order, after two leading decorations.
  engine::Ref<engine::Object> PanelParent;
  engine::Ref<engine::RectTransform> MyContent;

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  /// Places the flag and scrolls the content for LevelUnlocked `unlocked`.
  void Place(int unlocked);
  /// The content's x for LevelUnlocked `unlocked` on the first (maxLevel 30) or second map.
  static float ContentX(int unlocked, bool firstMap);
};

class SelectPage : public engine::Component {
 public:
  TR_COMPONENT(SelectPage)
  /// 0 none, 1 jungle, 2 factory (kept in the engine's session).
  static int& map();
  engine::Ref<engine::Object> choice, map1, map2;
  engine::Ref<engine::Object> map1Btn, map2Btn, exitBtn1, exitBtn2;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Map1Click();
  void Map2Click();
  void ExitClick();
};

// ---- small level labels

/// An older level button: shows its number and its lock while the level is beyond reach.
class SelectLevel : public engine::Component {
 public:
  TR_COMPONENT(SelectLevel)
  int levelIndex = 0;
  engine::Ref<engine::Text> text;
  engine::Ref<engine::Object> lockObj;
  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void Init(int index);
  void Click();
};

/// Tints its sprite white with alpha `newalpha` on start.
class AlphaLevel : public engine::Component {
 public:
  TR_COMPONENT(AlphaLevel)
  float newalpha = 0.5f;
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
};

/// "LEVEL {0}" with the number cut from the active scene's name.
class TexLevel : public engine::Component {
 public:
  TR_COMPONENT(TexLevel)
  void OnEnable() override;
  /// The number part of a level scene's name ("LEVEL_7" -> "7", "LEVEL_12" -> "12").
  static std::string NumberOf(const std::string& sceneName);
};

/// "Level " followed by CurrentLevel on start.
class LevelLabel : public engine::Component {
 public:
  TR_COMPONENT(LevelLabel)
  void Start() override;
};

/// Development aid: jump to a typed level, or add 10000 coins.
class ChangeLevel : public engine::Component {
 public:
  TR_COMPONENT(ChangeLevel)
  engine::Ref<engine::Text> inputField;
  void Visit(engine::FieldVisitor& v) override;
  void Change();
  void CongCoin();
};
