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
  /// Side of the saved photo in pixels.
  static constexpr int kPhotoSide = 194;
  /// Copies the photo picked through PickImageController, scales it to 194 x 194
  /// (bilinear), keeps it as the picked texture and writes it as PNG to "image.png" in the
  /// data folder. False, with a log line, when no photo was picked or it cannot be read;
  /// a failed write keeps the texture for this run and logs.
  bool SaveTexture();
};

/// Holds the picked photo. The platform's photo picker hands in a file through PickPhoto
/// (on the desktop: a picture file dropped on the window, which this component picks up
/// every frame and has the scene's SkinSManager save); SkinSManager's SaveTexture turns it
/// into the 194 x 194 texture, drawn as the sprite kPhotoSprite.
class PickImageController : public AFramework::SceneSingleton<PickImageController> {
 public:
  TR_COMPONENT(PickImageController)
  /// Sprite name of the picked texture ("" = none).
  std::string texture;
  /// The photo handed in by the picker, not yet saved ("" = none).
  std::string pickedPhoto;
  void Start() override;
  void Update() override;
  /// What the photo picker calls with the chosen file.
  void PickPhoto(const std::string& path) { pickedPhoto = path; }
  /// Loads "image.png" from the data folder as the texture; false (no texture) without a
  /// readable file.
  bool LoadSavedPhoto();
  static std::string PhotoPath();
  static constexpr const char* kPhotoSprite = "memory:picked_photo";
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
