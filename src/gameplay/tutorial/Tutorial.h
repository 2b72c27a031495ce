// The first levels teach the two-ball rule step by step: Blue takes its key and rolls to
// the door, the swap button appears and is pressed, Red takes its key and rolls to the
// door. Trigger zones (`TutorialCollect`) placed in the level move the script on. Further
// pieces: speech bubbles shown the first time a ball enters their zone in a visit
// (`TutorialText`), the pointing hand over a dimmed screen for the swap and zoom buttons,
// once per install (`TutorialBlur`), a one-time hint when an enemy first comes into view
// (`TutorialKillEnemy`) and the two home-screen hints (`TutorialUI`, `MenuTutorial`).
#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/FieldVisitor.h"

namespace engine {
class Collider2D;
}

class Tutorial : public engine::Component {
 public:
  TR_COMPONENT(Tutorial)
  engine::Ref<engine::Object> btnSwap, btnSwapTutorialText, tutorialCollectBlueKey, tutorialCollectRedKey,
      tutorialGoToTheDoor, tutorialSwapButton;
  bool isShowtutorial = true;
  bool isSwapbuttonPress = false;
  bool blueIntheoDoor = false;
  bool redIntheDoor = false;

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void CollectedBlueKey();
  void BlueGotoTheDoor();
  void PressedSwapButton();
  void CollectedRedKey();
  void RedGotoTheDoor();
};

enum class TypeToturial { CollectBlueKey = 0, CollectRedKey = 1, GoToTheDoor = 2 };
TWINROLL_ENUM_NAMES(TypeToturial, CollectBlueKey, CollectRedKey, GoToTheDoor)

/// A trigger zone of the level script; reacts only to the ball it names.
class TutorialCollect : public engine::Component {
 public:
  TR_COMPONENT(TutorialCollect)
  engine::Ref<Tutorial> tutorial;
  TypeToturial typeToturial = TypeToturial::CollectBlueKey;
  void Visit(engine::FieldVisitor& v) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;
};

enum class TypeTutorialText { Nomal = 0, Zoom = 1 };
TWINROLL_ENUM_NAMES(TypeTutorialText, Nomal, Zoom)

/// A speech bubble shown on the first entry of a ball in a level visit; hidden on leaving.
class TutorialText : public engine::Component {
 public:
  TR_COMPONENT(TutorialText)
  engine::Ref<engine::Object> boxChat, btnZoom;
  TypeTutorialText typeTutorialText = TypeTutorialText::Nomal;
  bool isShowBoxchat = true;
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;
};

/// The pointing hand over a dimmed screen for the swap ("Swap") or zoom ("Zoom") button,
/// shown on the first entry of the first install only (isTutSwap / isTutDrag).
class TutorialBlur : public engine::Component {
 public:
  TR_COMPONENT(TutorialBlur)
  engine::Ref<engine::Object> bgBlur, tutHand, target;
  std::string tutName = "Swap";
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  /// Dims the screen and draws the target above it.
  void TurnOnBlur();
  /// Takes the dimming, the hand and the target's raised drawing away.
  void TurnOffBlur();
  bool blurOn() const { return blurOn_; }

 private:
  void ShowHand(const std::string& clip);
  bool blurOn_ = false;
};

/// Shows `ui` the first time its object comes into view (key-value "TutorialsKillEnemy").
class TutorialKillEnemy : public engine::Component {
 public:
  TR_COMPONENT(TutorialKillEnemy)
  static constexpr const char* kKey = "TutorialsKillEnemy";
  engine::Ref<engine::Object> ui;
  void Visit(engine::FieldVisitor& v) override;
  void OnBecameVisible() override;
};

/// First home hint: `hint` is shown on the first frame while key-value "tutorial" is 0;
/// its `button` sets the entry to 1 and hides it.
class TutorialUI : public engine::Component {
 public:
  TR_COMPONENT(TutorialUI)
  static constexpr const char* kKey = "tutorial";
  engine::Ref<engine::Object> hint, button;
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Dismiss();
};

/// Second home hint: `hint` is shown while "tutorial" is 1; its `button` sets the entry to
/// 2 and hides it.
class MenuTutorial : public engine::Component {
 public:
  TR_COMPONENT(MenuTutorial)
  engine::Ref<engine::Object> hint, button;
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;
  void Dismiss();
};
