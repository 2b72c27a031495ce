/*
 * Runs a small shop that sells skins for coins, turns a photo chosen by the player into a sprite,
 * and draws the worn skin as an avatar. Purchases are kept in the KeyValueStore and the worn id in
 * GameData; BuySkin posts ChangeFlag, on which FlagUI redraws. A photo goes from the Input
 * module's dropped files through PickImageController to SkinSManager::SaveTexture, and comes back
 * to PickImageController::texture as a sprite name. The remaining helpers dress skeletons or open
 * a skin page.
 */
#include "meta/skins/OlderSkins.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/EventDispatcher.h"
#include "foundation/GameConfig.h"
#include "gameplay/GameplayServices.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/Random.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/DataDir.h"
#include "platform/data/KeyValueStore.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Picture.h"
#include "platform/render/Sprites.h"

using namespace engine;
using GameTool::EventID;

// ---------------------------------------------------------------- SkinSManager

void SkinSManager::Visit(FieldVisitor& v) {
  v.Field("priceTexts", priceTexts);
  v.Field("checkMarks", checkMarks);
  v.Field("selectButtons", selectButtons);
}

// The key is the bare number: skin 2 is stored under "2".
bool SkinSManager::Owned(int i) { return KeyValueStore::GetInt(std::to_string(i)) == 1; }

// Skin 0 is granted to the player before CheckSkinsUI reads the ownership, here and again at each
// enable.
void SkinSManager::Start() {
  KeyValueStore::SetInt("0", 1);
  CheckSkinsUI();
}

void SkinSManager::OnEnable() {
  KeyValueStore::SetInt("0", 1);
  CheckSkinsUI();
}

// Puts each tile into one of three states: worn, owned, or for sale with its price as text. Entry
// i of each list belongs to skin i. At a price of 300, the button of an unowned skin works with
// 300 coins and is disabled with 299.
void SkinSManager::CheckSkinsUI() {
  GameData* gd = meta::Data();
  if (!gd) return;
  for (size_t i = 0; i < priceTexts.size() && i < GameConfig::skinsCoin.size(); ++i) {
    Text* t = priceTexts[i].get();
    Object* check = i < checkMarks.size() ? checkMarks[i].get() : nullptr;
    const int id = static_cast<int>(i);
    if (gd->CheckSkinSelected(id)) {
      if (t) t->term = "Selected";
      if (check) check->SetActive(true);
    } else {
      if (check) check->SetActive(false);
      if (t) {
        if (Owned(id)) t->term = "selected";
        else {
          t->term.clear();
          t->text = std::to_string(GameConfig::skinsCoin[i]);
        }
      }
      if (i < selectButtons.size() && selectButtons[i])
        selectButtons[i]->interactable = Owned(id) || gd->Coin() >= GameConfig::skinsCoin[i];
    }
  }
}

// Buying and wearing take two calls. With 1000 coins and a price of 400, the first BuySkin(2)
// leaves 600 coins and sets key "2" to 1; the second finds the skin owned and makes it the worn
// one. An index outside skinsCoin returns before any change or event.
void SkinSManager::BuySkin(int i) {
  GameData* gd = meta::Data();
  if (!gd || i < 0 || i >= static_cast<int>(GameConfig::skinsCoin.size())) return;
  const int price = GameConfig::skinsCoin[static_cast<size_t>(i)];
  if (Owned(i)) {
    gd->SetSkinSelectedID(i);
  } else if (gd->Coin() >= price) {
    gd->SetCoin(gd->Coin() - price);
    KeyValueStore::SetInt(std::to_string(i), 1);
  }
  meta::Post(gameplay::ActiveBuildIndex() == 2 ? EventID::UpdateData : EventID::TrialSkin, this);
  meta::Post(EventID::ChangeFlag, this);
  CheckSkinsUI();
}

// pickedPhoto is cleared only at the very end, so a photo that cannot be read, encoded or
// registered stays picked and a later call can try it again.
bool SkinSManager::SaveTexture() {
  PickImageController* pick = PickImageController::Instance();
  if (!pick || pick->pickedPhoto.empty()) {
    Log::Warning("SkinSManager.SaveTexture: no photo was picked");
    return false;
  }
  Picture photo;
  std::string err;
  if (!LoadPicture(pick->pickedPhoto, photo, &err)) {
    Log::Warning("SkinSManager.SaveTexture: " + err);
    return false;
  }
  std::string png;
  // Both sides are scaled to the same length, so a 400 x 300 photo becomes square and loses its
  // proportions.
  if (!EncodePng(ScaleBilinear(photo, kPhotoSide, kPhotoSide), png, &err)) {
    Log::Warning("SkinSManager.SaveTexture: " + pick->pickedPhoto + ": " + err);
    return false;
  }
  const std::string path = PickImageController::PhotoPath();
  // The file must be written before png is moved into SpriteAssets below, as its contents cannot
  // be relied on afterwards.
  if (!WriteFileAtomic(path, png)) Log::Warning("SkinSManager.SaveTexture: cannot write " + path);
  if (!SpriteAssets::AddPicture(PickImageController::kPhotoSprite, std::move(png), kPhotoSide, kPhotoSide)) return false;
  pick->texture = PickImageController::kPhotoSprite;
  pick->pickedPhoto.clear();
  return true;
}

// ---------------------------------------------------------------- PickImageController

std::string PickImageController::PhotoPath() { return DataPath("image.png"); }

void PickImageController::Start() {
  GameData* gd = meta::Data();
  if (!gd || gd->SkinSelectedID() != 5) return;
  LoadSavedPhoto();
}

// PickPhoto must come first, since SaveTexture reads the path from pickedPhoto. Several files
// dropped in one frame are saved in turn, and the last one that succeeds remains.
void PickImageController::Update() {
  Input* in = engine().FindModule<Input>();
  if (!in) return;
  for (const std::string& path : in->droppedFiles()) {
    PickPhoto(path);
    if (SkinSManager* s = engine().FindObjectOfType<SkinSManager>()) s->SaveTexture();
  }
}

bool PickImageController::LoadSavedPhoto() {
  texture.clear();
  std::error_code ec;
  if (!std::filesystem::exists(PhotoPath(), ec)) return false;  // never picked: no texture, nothing to say
  std::ifstream f(PhotoPath(), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  Picture photo;
  std::string err;
  if (!DecodePicture(bytes, PhotoPath(), photo, &err)) {
    Log::Warning("PickImageController: " + err);
    return false;
  }
  // Decoding served to check the file and to get its size; the sprite is given the encoded bytes
  // themselves.
  if (!SpriteAssets::AddPicture(kPhotoSprite, std::move(bytes), static_cast<float>(photo.width),
                                static_cast<float>(photo.height)))
    return false;
  texture = kPhotoSprite;
  return true;
}

// ---------------------------------------------------------------- FlagUI

void FlagUI::Visit(FieldVisitor& v) {
  v.Field("image", image);
  v.Field("avatar", avatar);
  v.Field("body", body);
  v.Field("eyes", eyes);
  v.Field("mouth", mouth);
}

// The flag allows one registration until OnDisable removes it. Redraw follows in either case,
// because a ChangeFlag posted while this was disabled was not heard.
void FlagUI::OnEnable() {
  if (!listening_) {
    listening_ = true;
    GameTool::EventDispatcher::RegisterListener(EventID::ChangeFlag, GameTool::EventCallback(this, &FlagUI::Redraw));
  }
  Redraw();
}

void FlagUI::OnDisable() {
  if (!listening_) return;
  listening_ = false;
  GameTool::EventDispatcher::RemoveListener(EventID::ChangeFlag, GameTool::EventCallback(this, &FlagUI::Redraw));
}

// The worn id decides the picture: 5 is the photo, 0 to 3 an avatar, 4 a face put together from
// stored parts. For another id, or for 5 without a texture, the image keeps its sprite.
void FlagUI::Redraw() {
  GameData* gd = meta::Data();
  Image* img = image.get();
  if (!gd || !img) return;
  const int id = gd->SkinSelectedID();
  PickImageController* pick = PickImageController::Instance();
  if (id == 5 && pick && !pick->texture.empty()) {
    img->sprite = pick->texture;
  } else if (id >= 0 && id <= 3 && id < static_cast<int>(avatar.size())) {
    img->sprite = avatar[static_cast<size_t>(id)];
  } else if (id == 4) {
    const int b = KeyValueStore::GetInt("body"), e = KeyValueStore::GetInt("eyes"), m = KeyValueStore::GetInt("mouth");
    if (b >= 0 && b < static_cast<int>(body.size())) img->sprite = body[static_cast<size_t>(b)];
    // Shows the piece whose index was stored: with "eyes" at 2, eyes[2] is active and the others
    // are off. A number outside the list hides them all.
    for (size_t i = 0; i < eyes.size(); ++i)
      if (eyes[i]) eyes[i]->SetActive(static_cast<int>(i) == e);
    for (size_t i = 0; i < mouth.size(); ++i)
      if (mouth[i]) mouth[i]->SetActive(static_cast<int>(i) == m);
  }
}

// ---------------------------------------------------------------- SetSkinForPick

void SetSkinForPick::Visit(FieldVisitor& v) { v.Field("image", image); }

void SetSkinForPick::Start() {
  PickImageController* pick = PickImageController::Instance();
  if (pick && !pick->texture.empty() && image) image->sprite = pick->texture;
}

// ---------------------------------------------------------------- MixSkinManager

bool MixSkinManager::SetCombinedSkin(SkeletonAnimation* sa, bool red, int number) {
  return SetCombinedSkin(sa, std::string(red ? "Char/B" : "Char/G") + std::to_string(number));
}

// The checks come before the first change, so on false the skeleton keeps the skin it had.
bool MixSkinManager::SetCombinedSkin(SkeletonAnimation* sa, const std::string& skin) {
  if (!sa || !sa->valid() || !sa->data()) return false;
  const Skin* part = sa->data()->FindSkin(skin);
  if (!part) return false;
  sa->SetSkin(Skin::Combine("combined", {part}));
  sa->SetToSetupPose();
  return true;
}

bool MixSkinManager::SetSkeletonData(SkeletonAnimation* sa, const std::string& dataName, const std::string& initialSkin) {
  if (!sa) return false;
  sa->dataName = dataName;
  sa->initialSkinName = initialSkin;
  sa->Initialize(true);
  return sa->valid();
}

// ---------------------------------------------------------------- RandomSkin

void RandomSkin::Visit(FieldVisitor& v) { v.Field("skeleton", skeleton); }

// Draws a new skin at each enable, padded to two digits: 7 gives "skin_07". The skeleton may not
// be valid yet, so Update puts the skin on.
void RandomSkin::OnEnable() {
  char name[16];
  std::snprintf(name, sizeof name, "skin_%02d", Random::Range(0, 19));
  chosen = name;
  pending_ = true;
}

// Tries each frame until the skeleton is valid; with no skeleton at all it gives up at once.
void RandomSkin::Update() {
  if (!pending_) return;
  SkeletonAnimation* sa = skeleton ? skeleton.get() : GetComponent<SkeletonAnimation>();
  if (!sa) {
    pending_ = false;
  } else if (sa->valid()) {
    sa->SetSkin(chosen);
    pending_ = false;
  }
}

// ---------------------------------------------------------------- GiftSkinPanel

void GiftSkinPanel::Visit(FieldVisitor& v) { v.Field("skinPage", skinPage); }

void GiftSkinPanel::OpenSkinPanel() {
  object()->SetActive(false);
  if (Object* p = skinPage.get()) p->SetActive(true);
}

// MixSkinManager is not registered: it is no component and has only static functions.
TWINROLL_COMPONENT(SkinSManager);
TWINROLL_COMPONENT(PickImageController);
TWINROLL_COMPONENT(FlagUI);
TWINROLL_COMPONENT(SetSkinForPick);
TWINROLL_COMPONENT(RandomSkin);
TWINROLL_COMPONENT(GiftSkinPanel);
