// Older and auxiliary skin components: the four-skin shop priced by GameConfig.skinsCoin,
// the avatar picture, the picked photo and its sprite, combined skins, the random skin of a
// decoration skeleton and the gift panel's link to its skin page.
#pragma once
#include <vector>

#include "foundation/SceneSingleton.h"
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "meta/MetaCommon.h"

class SkinSManager : public engine::Component {
 public:
  TR_COMPONENT(SkinSManager)
  std::vector<engine::Ref<engine::Text>> priceTexts;
  std::vector<engine::Ref<engine::Object>> checkMarks;
  std::vector<engine::Ref<engine::Button>> selectButtons;
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void OnEnable() override;
  /// Skin i is owned (persistent integer named by i is 1).
  static bool Owned(int i);
  void CheckSkinsUI();
  void BuySkin(int i);
};

class PickImageController : public AFramework::SceneSingleton<PickImageController> {
 public:
  TR_COMPONENT(PickImageController)
  /// Path of the picked photo ("" = none).
  std::string texture;
  void Start() override;
  static std::string PhotoPath();
};

class FlagUI : public AFramework::SceneSingleton<FlagUI> {
 public:
  TR_COMPONENT(FlagUI)
  engine::Ref<engine::Image> image;
  std::vector<std::string> avatar;
  std::vector<std::string> body;
  std::vector<engine::Ref<engine::Object>> eyes, mouth;
  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void Redraw();

 private:
  bool listening_ = false;
};

class SetSkinForPick : public engine::Component {
 public:
  TR_COMPONENT(SetSkinForPick)
  engine::Ref<engine::Image> image;
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
};

/// Combined skins: a fresh skin made of the data skin "Char/B" (Red) or "Char/G" followed by
/// a number, or of a named skin.
class MixSkinManager {
 public:
  static bool SetCombinedSkin(engine::SkeletonAnimation* sa, bool red, int number);
  static bool SetCombinedSkin(engine::SkeletonAnimation* sa, const std::string& skin);
  static bool SetSkeletonData(engine::SkeletonAnimation* sa, const std::string& dataName, const std::string& initialSkin);
};

class RandomSkin : public engine::Component {
 public:
  TR_COMPONENT(RandomSkin)
  engine::Ref<engine::SkeletonAnimation> skeleton;
  std::string chosen;
  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void Update() override;

 private:
  bool pending_ = false;
};

class GiftSkinPanel : public engine::Component {
 public:
  TR_COMPONENT(GiftSkinPanel)
  engine::Ref<engine::Object> skinPage;
  void Visit(engine::FieldVisitor& v) override;
  void OpenSkinPanel();
};
