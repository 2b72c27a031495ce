/*
 * Turns saved game values into label text and keeps the labels current through events. Both label
 * components register their listeners on enable, remove them on disable and redraw at once, so a
 * label that was off catches up when it returns. A coin label can also count up to a new total,
 * after which it posts UpdateData so that every listening label shows the saved balance.
 */
#include "outcome/TextData.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundation/GameConfiguration.h"
#include "foundation/GameData.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/ui/Graphic.h"

using namespace engine;
using GameTool::EventDispatcher;
using GameTool::EventID;

std::string AbbrevationUtility::AbbreviateNumber(long long number) {
  // Largest unit first, since the first match wins: the other way round, 2,000,000,000 would come
  // out as 2000.0m.
  static const struct { long long k; const char* suffix; } kTable[] = {{1000000000LL, "b"}, {1000000LL, "m"}};
  for (auto& e : kTable) {
    if (std::llabs(number) >= e.k) {
      long long w = number / e.k;
      // One digit is cut off, not rounded: 1,234,567 leaves 234,567, and dividing by 100,000 gives
      // 2. The sign stays on the whole part alone, so -1,500,000 gives -1.5m.
      long long f = (number - w * e.k) / (e.k / 10);
      return std::to_string(w) + "." + std::to_string(std::llabs(f)) + e.suffix;
    }
  }
  return std::to_string(number);
}

// ---- TextData

void TextData::Visit(FieldVisitor& v) {
  v.Field("text", text);
  v.Enum("textType", textType);
}

void TextData::OnEnable() {
  if (!text) text.Reset(GetComponent<Text>());
  EventDispatcher::RegisterListener(EventID::UpdateData, GameTool::EventCallback(this, &TextData::Redraw));
  EventDispatcher::RegisterListener(EventID::UpdateCoin, GameTool::EventCallback(this, &TextData::Redraw));
  Redraw();
}

void TextData::OnDisable() {
  EventDispatcher::RemoveListener(EventID::UpdateData, GameTool::EventCallback(this, &TextData::Redraw));
  EventDispatcher::RemoveListener(EventID::UpdateCoin, GameTool::EventCallback(this, &TextData::Redraw));
}

// Level texts are offsets from the saved level: at 7, Level gives LEVEL 7, NextLevel gives LEVEL 8
// and LevelWin gives LEVEL 6. Without GameData the values count as 0.
std::string TextData::Compose() const {
  GameData* gd = GameData::I();
  const int level = gd ? gd->CurrentLevel() : 0;
  auto levelText = [](int n) { return "LEVEL " + std::to_string(n); };
  switch (textType) {
    case TextType::Coin: return AbbrevationUtility::AbbreviateNumber(gd ? gd->Coin() : 0);
    case TextType::Diamond: return AbbrevationUtility::AbbreviateNumber(gd ? gd->Diamond() : 0);
    case TextType::Heart: return AbbrevationUtility::AbbreviateNumber(gd ? gd->Heart() : 0);
    case TextType::Level:
      return level > GameConfiguration::TotalLevel() ? levelText(level) + " is Coming soon" : levelText(level);
    case TextType::NextLevel:
    case TextType::NextLevelNonTitle: return levelText(level + 1);
    case TextType::LevelNonTitle: return levelText(level);
    case TextType::LevelWin: return levelText(level - 1);
    case TextType::LevelLose: return "";
  }
  return "";
}

void TextData::Redraw() {
  if (Text* t = text.get()) t->text = Compose();
}

// ---- TextData1

void TextData1::Visit(FieldVisitor& v) {
  v.Field("textData", textData);
  v.Field("textDataLive", textDataLive);
  v.Enum("dataType", dataType);
  v.Field("effect", effect);
}

void TextData1::OnEnable() {
  if (!textData) textData.Reset(GetComponent<Text>());
  GameData* gd = GameData::I();
  // The first count-up after enabling starts from the balance held now.
  lastCoins = static_cast<float>(gd ? gd->Coin() : 0);
  EventDispatcher::RegisterListener(EventID::UpdateData, GameTool::EventCallback(this, &TextData1::Redraw));
  EventDispatcher::RegisterListener(EventID::AddCoins, GameTool::EventCallback(this, &TextData1::OnAddCoins));
  Redraw();
}

void TextData1::OnDisable() {
  EventDispatcher::RemoveListener(EventID::UpdateData, GameTool::EventCallback(this, &TextData1::Redraw));
  EventDispatcher::RemoveListener(EventID::AddCoins, GameTool::EventCallback(this, &TextData1::OnAddCoins));
}

void TextData1::Redraw() {
  GameData* gd = GameData::I();
  switch (dataType) {
    case DataType::Lives:
      if (Text* t = textData.get()) t->object()->SetActive(false);
      if (Text* t = textDataLive.get()) {
        t->object()->SetActive(true);
        t->text = "\xE2\x88\x9E";
      }
      break;
    case DataType::Gold:
      if (Text* t = textData.get()) t->text = ToKMB(static_cast<float>(gd ? gd->Coin() : 0));
      break;
    case DataType::Level:
      if (Text* t = textData.get()) t->text = GameConfiguration::GetLevelName();
      break;
  }
}

namespace {
// `v` with at most `places` decimals, rounded, trailing zeros dropped (the "0.##" patterns).
std::string Decimals(double v, int places) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", places, std::round(v * std::pow(10, places)) / std::pow(10, places));
  std::string s = buf;
  // Zeros are dropped only behind a decimal point, so 1.50 becomes 1.5 and 2.00 becomes 2, while a
  // plain 100 would keep its zeros.
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}
}  // namespace

std::string TextData1::ToKMB(float num) {
  double n = num;
  // The limits are exclusive: exactly 1,000,000,000 falls through to the next line and reads
  // 1000M, and 999,999 is still written in full.
  if (n > 1e9 || n < -1e9) return Decimals(n / 1e9, 3) + "B";
  if (n > 999999 || n < -999999) return Decimals(n / 1e6, 2) + "M";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", n);
  return buf;
}

std::string TextData1::ToPlus(int num) { return num >= 100 ? "99+" : std::to_string(num); }

void TextData1::OnAddCoins(const GameTool::EventParam& p) {
  if (dataType != DataType::Gold || !object()->activeInHierarchy()) return;
  // Two counts must not write to the same label. A stopped count has not yet moved lastCoins, so
  // its replacement starts again from the old value.
  if (count_) StopSequence(count_);
  count_ = StartSequence(CountUp(p.AsFloat()));
}

Sequence TextData1::CountUp(float e) {
  if (e >= 999999) {
    if (Text* t = textData.get()) t->text = ToKMB(static_cast<float>(GameData::I() ? GameData::I()->Coin() : 0));
    counted_ = 0;
    co_return;
  }
  const float s = lastCoins;
  // The target is the final total, not the amount added. From 100 to 400 the step is 10, which
  // shows 31 values, both ends included. A target below the start skips the loop, and the closing
  // UpdateData brings the label up to date.
  const float step = (e - s) / 30.f;
  int shown = 0;
  for (float x = s; x <= e; x += step) {
    co_await WaitRealtime(0.01);
    if (Text* t = textData.get()) t->text = std::to_string(static_cast<long long>(std::ceil(x)));
    ++shown;
    // With start and target equal the step is 0 and x would never pass the target, so one value is
    // shown and the loop ends.
    if (step <= 0) break;
  }
  counted_ = shown;
  lastCoins = e;
  // This wait runs on game time, unlike the ones in the loop, so in a frozen scene UpdateData is
  // held back until time moves again.
  co_await Wait(shown * 0.01);
  EventDispatcher::PostEvent(EventID::UpdateData, this);
}

TWINROLL_COMPONENT(TextData);
TWINROLL_COMPONENT(TextData1);
