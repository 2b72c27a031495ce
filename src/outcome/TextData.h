// The data-bound labels of the result and home screens and their number formats.
//
// TextData shows a saved value by kind (coins, hearts, level numbers) and redraws on
// UpdateData and UpdateCoin. TextData1 shows coins (counting up on AddCoins), lives ("∞")
// or the level name, and redraws on UpdateData.
#pragma once
#include "platform/core/EnumNames.h"
#include <string>

#include "foundation/EventDispatcher.h"
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"

namespace engine {
class Text;
}

/// Short number texts: 1,234,567 -> "1.2m", 2,000,000,000 -> "2.0b" (no rounding).
struct AbbrevationUtility {
  static std::string AbbreviateNumber(long long number);
};

class TextData : public engine::Component {
 public:
  TR_COMPONENT(TextData)
  enum class TextType : int {
    Coin = 0, Diamond = 1, Heart = 2, Level = 3, NextLevel = 4, LevelNonTitle = 5, NextLevelNonTitle = 6,
    LevelWin = 7, LevelLose = 8
  };
  /// The label (default: the Text on this object).
  engine::Ref<engine::Text> text;
  TextType textType = TextType::Coin;

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  /// The text for the current saved values.
  std::string Compose() const;
  void Redraw();
};
TWINROLL_ENUM_NAMES(TextData::TextType, Coin, Diamond, Heart, Level, NextLevel, LevelNonTitle, NextLevelNonTitle,
                    LevelWin, LevelLose)

class TextData1 : public engine::Component {
 public:
  TR_COMPONENT(TextData1)
  enum class DataType : int { Lives = 0, Gold = 1, Level = 2 };
  engine::Ref<engine::Text> textData;
  /// Second text, used for "∞".
  engine::Ref<engine::Text> textDataLive;
  DataType dataType = DataType::Gold;
  engine::Ref<engine::Object> effect;
  /// The coin value last shown.
  float lastCoins = 0;

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void Redraw();
  /// "0,,.##M"-style: 1,500,000 -> "1.5M", 2,250,000,000 -> "2.25B".
  static std::string ToKMB(float num);
  /// "99+" from 100 on.
  static std::string ToPlus(int num);
  /// Values shown by the last count-up (tests read it).
  int countedValues() const { return counted_; }

 private:
  void OnAddCoins(const GameTool::EventParam& p);
  engine::Sequence CountUp(float target);
  engine::SequenceHandle count_{};
  int counted_ = 0;
};
TWINROLL_ENUM_NAMES(TextData1::DataType, Lives, Gold, Level)
