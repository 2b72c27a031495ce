// The skin shop page: three tabs (premium, rescue, coin) of cells built from the skin
// catalogue in force, a preview pair of characters and the buttons of the chosen cell
// (select, buy for coins, try or get by advert, coins by advert), and the more-coins panel
// that opens when the coins are too few.
#pragma once
#include <array>
#include <vector>

#include "meta/skins/ItemSkin.h"
#include "platform/ui/Selectable.h"

/// Which buttons the chosen cell shows.
struct ShopButtons {
  bool selected = false, select = false, getCoin = false, buy = false, tryAds = false, getAds = false;
  /// "Unlock at level N" (empty: hidden).
  std::string unlockText;
  /// The price label (empty: hidden).
  std::string price;
  bool operator==(const ShopButtons&) const = default;
};

class SelectSkinUI : public engine::Component {
 public:
  TR_COMPONENT(SelectSkinUI)
  /// The prefab of one cell (built in code when empty or missing).
  std::string itemSkinPrefab = "meta/ItemSkin";
  std::vector<engine::Ref<engine::Button>> btnTabs;
  std::vector<engine::Ref<engine::Object>> contents;
  std::vector<engine::Ref<engine::Image>> tabImages;
  std::string tabSelectedSprite = "meta/tab_on", tabUnselectedSprite = "meta/tab_off";
  engine::Ref<engine::SkeletonAnimation> skeletonRed, skeletonBlue;
  engine::Ref<engine::Button> btnSelected, btnSelect, btnBuySkinWithCoin, btnTrySkin, btnGetSkin, btnGetCoin;
  engine::Ref<engine::Button> btnGetCoinInMorePanal, btnClosePanelMoreCoin;
  engine::Ref<engine::Object> panelMoreCoin;
  engine::Ref<engine::Text> txtCoinBuySkin, txtUnlockLevelAt, txtCoinReward, txtCoinRewardInMorePanel;
  /// Cells grid: columns and spacing in canvas units.
  int columns = 3;
  engine::Vec2 cellSpacing{210, 230};

  std::vector<ItemSkin*> listItem;
  ItemSkin* currentItem = nullptr;
  ItemSkin* selectedItem = nullptr;
  int currentTab = 0;

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

  void BuildCells();
  void DrawCells();
  void ClickTab(int i);
  void ClickSkin(ItemSkin* cell);
  void ShowButtons();
  void BtnSelectClick();
  void BtnBuySkinCoinClick();
  void BtnTrySkinClick();
  void BtnGetSkinClick();
  void BtnGetCoinClick();
  void BtnGetCoinInMorePanalClick();
  void BtnClosePanelMoreCoinClick();

  /// The buttons for a cell (rules of the shop, no scene needed).
  static ShopButtons ButtonsFor(int idSkin, TypeSkin type, int value);

 private:
  void OnUpdateShopSkin();
  void Wear(ItemSkin* cell);
  meta::SkinPair preview_;
  bool started_ = false, listening_ = false;
};

/// Starts a trial of `id` by the shop's rule: a running trial is ended first, so the skin
/// owned before the first trial is the one remembered.
void StartTrialSkin(int id);
/// Ends a running trial (the home showcase's creation): the owned skin is worn again.
void EndTrialSkin();
