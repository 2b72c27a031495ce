/*
 * Builds the skin shop's cells from the catalogue lists, previews the clicked skin on a pair of
 * characters and turns button clicks into purchases, adverts or a change of the worn skin. Start
 * fills listItem and binds the buttons; ClickTab leads to ClickSkin, which sets currentItem, and
 * the select, buy, try and get handlers act on that cell. selectedItem is the cell last marked as
 * worn, while the lasting state is in GameData. During a trial LastSelectedSkin holds the id to
 * return to; 100 there means that no trial is running.
 */
#include "meta/skins/SelectSkinUI.h"

#include "foundation/EventDispatcher.h"
#include "gameplay/GameplayServices.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Prefabs.h"
#include "platform/ui/RectTransform.h"

using namespace engine;
using GameTool::EventID;

void SelectSkinUI::Visit(FieldVisitor& v) {
  v.Field("itemSkinPrefab", itemSkinPrefab);
  v.Field("btnTabs", btnTabs);
  v.Field("contents", contents);
  v.Field("tabImages", tabImages);
  v.Field("tabSelectedSprite", tabSelectedSprite);
  v.Field("tabUnselectedSprite", tabUnselectedSprite);
  v.Field("skeletonRed", skeletonRed);
  v.Field("skeletonBlue", skeletonBlue);
  v.Field("btnSelected", btnSelected);
  v.Field("btnSelect", btnSelect);
  v.Field("btnBuySkinWithCoin", btnBuySkinWithCoin);
  v.Field("btnTrySkin", btnTrySkin);
  v.Field("btnGetSkin", btnGetSkin);
  v.Field("btnGetCoin", btnGetCoin);
  v.Field("btnGetCoinInMorePanal", btnGetCoinInMorePanal);
  v.Field("btnClosePanelMoreCoin", btnClosePanelMoreCoin);
  v.Field("panelMoreCoin", panelMoreCoin);
  v.Field("txtCoinBuySkin", txtCoinBuySkin);
  v.Field("txtUnlockLevelAt", txtUnlockLevelAt);
  v.Field("txtCoinReward", txtCoinReward);
  v.Field("txtCoinRewardInMorePanel", txtCoinRewardInMorePanel);
  v.Field("columns", columns);
  v.Field("cellSpacing", cellSpacing);
}

void SelectSkinUI::OnEnable() {
  if (listening_) return;
  listening_ = true;
  GameTool::EventDispatcher::RegisterListener(EventID::UpdateShopSkin,
                                              GameTool::EventCallback(this, &SelectSkinUI::OnUpdateShopSkin));
}

void SelectSkinUI::OnDisable() {
  if (!listening_) return;
  listening_ = false;
  GameTool::EventDispatcher::RemoveListener(EventID::UpdateShopSkin,
                                            GameTool::EventCallback(this, &SelectSkinUI::OnUpdateShopSkin));
}

void SelectSkinUI::OnUpdateShopSkin() { DrawCells(); }

// The cells must exist before ClickTab(0), which picks from listItem. started_ stops a second
// call, which would build the cells again and add each listener twice.
void SelectSkinUI::Start() {
  if (started_) return;
  started_ = true;
  meta::UnlockPremiumSkins();
  std::string reward = std::to_string(meta::CoinReward());
  if (Text* t = txtCoinReward.get()) t->text = reward;
  if (Text* t = txtCoinRewardInMorePanel.get()) t->text = reward;
  BuildCells();
  ClickTab(0);
  // A button that is not set is skipped. The listener keeps its own copies of f and sound, because
  // it outlives this call.
  auto bind = [](Ref<Button>& b, std::function<void()> f, bool sound = true) {
    if (Button* btn = b.get())
      btn->AddListener([f, sound] {
        if (sound) gameplay::PlaySound("button");
        f();
      });
  };
  for (size_t i = 0; i < btnTabs.size(); ++i) bind(btnTabs[i], [this, i] { ClickTab(static_cast<int>(i)); });
  bind(btnSelect, [this] { BtnSelectClick(); });
  bind(btnBuySkinWithCoin, [this] { BtnBuySkinCoinClick(); });
  bind(btnTrySkin, [this] { BtnTrySkinClick(); });
  bind(btnGetSkin, [this] { BtnGetSkinClick(); });
  bind(btnGetCoin, [this] { BtnGetCoinClick(); });
  bind(btnGetCoinInMorePanal, [this] { BtnGetCoinInMorePanalClick(); });
  bind(btnClosePanelMoreCoin, [this] { BtnClosePanelMoreCoinClick(); }, false);
  if (panelMoreCoin) panelMoreCoin->SetActive(false);
}

void SelectSkinUI::Update() {
  if (preview_.pending()) preview_.Apply();
}

// The entries are queued as premium, rescue, coin, and ClickTab relies on that order. Levels and
// prices are matched to the ids by index; a missing one counts as 0.
void SelectSkinUI::BuildCells() {
  struct Entry {
    int id;
    TypeSkin type;
    int value;
  };
  std::vector<Entry> entries;
  for (int id : meta::PremiumSkins()) entries.push_back({id, TypeSkin::Premium, 0});
  std::vector<int> rescue = meta::RescueSkins(), levels = meta::LevelRescue();
  for (size_t i = 0; i < rescue.size(); ++i) entries.push_back({rescue[i], TypeSkin::Rescue, i < levels.size() ? levels[i] : 0});
  std::vector<int> coin = meta::CoinSkins(), prices = meta::CoinBuySkin();
  for (size_t i = 0; i < coin.size(); ++i) entries.push_back({coin[i], TypeSkin::Coin, i < prices.size() ? prices[i] : 0});

  int counts[3] = {0, 0, 0};
  for (const Entry& en : entries) {
    int tab = static_cast<int>(en.type);
    Transform* parent = tab < static_cast<int>(contents.size()) && contents[tab] ? &contents[tab]->transform() : &transform();
    Object* o = itemSkinPrefab.empty() ? nullptr
                                       : Prefabs::Instantiate(engine(), itemSkinPrefab, *object()->scene(), parent);
    if (!o) {
      o = object()->scene()->CreateObject("ItemSkin", parent);
      o->AddComponent<ItemSkin>();
      o->AddComponent<Button>();
    }
    o->SetName("ItemSkin" + std::to_string(en.id));
    ItemSkin* cell = o->GetComponent<ItemSkin>();
    if (!cell) cell = o->AddComponent<ItemSkin>();
    cell->typeSkin = en.type;
    cell->value = en.value;
    cell->SetSkin(en.id);
    o->transform().SetLocalScale(1.f);
    if (auto* rt = o->GetComponent<RectTransform>()) {
      int n = counts[tab]++;
      // Rows fill from the left and are centred on x = 0. With 3 columns and a spacing of 210 x
      // 230, n = 3 gives x = (0 - 1) * 210 = -210 and y = -230, the first cell of the second row.
      // columns must not be 0.
      rt->SetAnchoredPosition(Vec2{(n % columns - (columns - 1) * 0.5f) * cellSpacing.x, -(n / columns) * cellSpacing.y});
    }
    if (Button* b = o->GetComponent<Button>()) {
      Ref<ItemSkin> ref(cell);
      b->AddListener([this, ref] {
        gameplay::PlaySound("button");
        if (ItemSkin* c = ref.get()) ClickSkin(c);
      });
    }
    listItem.push_back(cell);
  }
  DrawCells();
}

// Worn is tested before unlocked, since a worn skin can be unlocked too and would then be drawn as
// Unlock.
void SelectSkinUI::DrawCells() {
  GameData* gd = meta::Data();
  for (ItemSkin* c : listItem) {
    if (gd && gd->CheckSkinSelected(c->idSkin)) {
      c->ShowSkin(SkinShowType::Selected);
      selectedItem = c;
    } else if (gd && gd->CheckSkinUnlock(c->idSkin)) {
      c->ShowSkin(SkinShowType::Unlock);
    } else {
      c->ShowSkin(SkinShowType::Lock);
    }
  }
}

void SelectSkinUI::ClickTab(int i) {
  currentTab = i;
  for (int t = 0; t < 3; ++t) {
    if (t < static_cast<int>(tabImages.size()) && tabImages[t]) tabImages[t]->sprite = t == i ? tabSelectedSprite : tabUnselectedSprite;
    if (t < static_cast<int>(contents.size()) && contents[t]) contents[t]->SetActive(t == i);
  }
  // listItem is one flat list, so a tab begins after the cells of the tabs before it: with 4
  // premium and 6 rescue skins the tabs begin at 0, 4 and 10.
  size_t premium = meta::PremiumSkins().size(), rescue = meta::RescueSkins().size();
  size_t at = i == 0 ? 0 : i == 1 ? premium : premium + rescue;
  if (at < listItem.size()) ClickSkin(listItem[at]);
}

// A click only previews the skin and does not change the worn one. The old light goes off before
// the new one goes on, so a second click on the same cell leaves it lit. currentItem must be set
// before ShowButtons reads it.
void SelectSkinUI::ClickSkin(ItemSkin* cell) {
  if (!cell) return;
  if (currentItem) currentItem->SetSelectLight(false);
  currentItem = cell;
  cell->SetSelectLight(true);
  preview_.red = skeletonRed;
  preview_.blue = skeletonBlue;
  preview_.Wear(cell->idSkin, "idle_home");
  ShowButtons();
}

// The first match wins: worn, then unlocked, then the rule of the type. A locked rescue skin with
// value 12 shows "Unlock at level 12" and the try button at level 11, and the get button from
// level 12 on. A locked premium skin can only be tried. Without save data no button is shown.
ShopButtons SelectSkinUI::ButtonsFor(int idSkin, TypeSkin type, int value) {
  ShopButtons b;
  GameData* gd = meta::Data();
  if (!gd) return b;
  if (gd->CheckSkinSelected(idSkin)) {
    b.selected = b.getCoin = true;
  } else if (gd->CheckSkinUnlock(idSkin)) {
    b.select = b.getCoin = true;
  } else if (type == TypeSkin::Coin) {
    b.price = std::to_string(value);
    b.buy = b.tryAds = true;
  } else if (type == TypeSkin::Rescue) {
    if (gd->CurrentLevel() >= value) {
      b.getAds = true;
    } else {
      b.unlockText = "Unlock at level " + std::to_string(value);
      b.tryAds = true;
    }
  } else {
    b.tryAds = true;
  }
  return b;
}

void SelectSkinUI::ShowButtons() {
  ShopButtons b = currentItem ? ButtonsFor(currentItem->idSkin, currentItem->typeSkin, currentItem->value) : ShopButtons{};
  auto show = [](Ref<Button>& r, bool on) {
    if (Button* btn = r.get()) btn->object()->SetActive(on);
  };
  show(btnSelected, b.selected);
  show(btnSelect, b.select);
  show(btnGetCoin, b.getCoin);
  show(btnBuySkinWithCoin, b.buy);
  show(btnTrySkin, b.tryAds);
  show(btnGetSkin, b.getAds);
  if (Text* t = txtCoinBuySkin.get()) t->text = b.price;
  if (Text* t = txtUnlockLevelAt.get()) {
    t->text = b.unlockText;
    t->object()->SetActive(!b.unlockText.empty());
  }
}

// UnlockAndWear comes before ShowButtons, because ButtonsFor reads the new state from GameData.
// The cell must not be null; both callers test it first.
void SelectSkinUI::Wear(ItemSkin* cell) {
  if (selectedItem && selectedItem != cell) selectedItem->ShowSkin(SkinShowType::Unlock);
  meta::UnlockAndWear(cell->idSkin);
  selectedItem = cell;
  meta::Post(EventID::TrialSkin, this);
  ShowButtons();
  cell->ShowSkin(SkinShowType::Selected);
}

void SelectSkinUI::BtnSelectClick() {
  GameData* gd = meta::Data();
  if (!currentItem || !gd) return;
  if (selectedItem && selectedItem != currentItem) selectedItem->ShowSkin(SkinShowType::Unlock);
  gd->SetSkinSelectedID(currentItem->idSkin);
  selectedItem = currentItem;
  meta::Post(EventID::TrialSkin, this);
  ShowButtons();
  currentItem->ShowSkin(SkinShowType::Selected);
}

// At a price of 500, a player with 499 coins gets the more-coins panel and nothing else changes,
// while 500 coins buy the skin and leave 0. UpdateData goes out once both the coins and the skin
// have changed.
void SelectSkinUI::BtnBuySkinCoinClick() {
  GameData* gd = meta::Data();
  if (!currentItem || !gd) return;
  int price = currentItem->value;
  if (gd->Coin() < price) {
    if (panelMoreCoin) panelMoreCoin->SetActive(true);
    return;
  }
  gameplay::Toast("Get New Skin");
  gd->SetCoin(gd->Coin() - price);
  Wear(currentItem);
  meta::Post(EventID::UpdateData, this);
}

// With skin 3 worn, a trial of 7 stores 3 in LastSelectedSkin and wears 7. A further trial of 9
// first puts 3 back, so 3 is remembered again and not 7. The restore must therefore come before
// LastSelectedSkin is written.
void StartTrialSkin(int id) {
  GameData* gd = meta::Data();
  if (!gd) return;
  if (gd->LastSelectedSkin() != 100) gd->SetSkinSelectedID(gd->LastSelectedSkin());
  gd->SetLastSelectedSkin(gd->SkinSelectedID());
  gd->SetSkinSelectedID(id);
}

// The remembered id is put back before 100 overwrites it. With no trial running, nothing changes.
void EndTrialSkin() {
  GameData* gd = meta::Data();
  if (!gd || gd->LastSelectedSkin() == 100) return;
  gd->SetSkinSelectedID(gd->LastSelectedSkin());
  gd->SetLastSelectedSkin(100);
}

// The page or the cell may be gone when the advert ends, so the callback holds both as Ref and
// tests them. The cell is fixed at the click: choosing another one meanwhile does not change which
// skin is lent.
void SelectSkinUI::BtnTrySkinClick() {
  if (!currentItem) return;
  Ref<ItemSkin> cell(currentItem);
  Ref<SelectSkinUI> self(this);
  meta::ShowReward(meta::RewardPlaceID::TrySkinShop, [cell, self](bool ok) {
    if (!ok || !cell || !self) return;
    gameplay::Toast("Start Trial Skin");
    StartTrialSkin(cell->idSkin);
    meta::Post(EventID::TrialSkin, self.get());
  });
}

void SelectSkinUI::BtnGetSkinClick() {
  if (!currentItem) return;
  Ref<ItemSkin> cell(currentItem);
  Ref<SelectSkinUI> self(this);
  meta::ShowReward(meta::RewardPlaceID::GetSkinShop, [cell, self](bool ok) {
    if (ok && cell && self) self->Wear(cell.get());
  });
}

// The callback tests only the result and the save data, so the coins are credited even if the page
// is gone by then.
void SelectSkinUI::BtnGetCoinClick() {
  Ref<SelectSkinUI> self(this);
  meta::ShowReward(meta::RewardPlaceID::GetCoinSkin, [self](bool ok) {
    GameData* gd = meta::Data();
    if (!ok || !gd) return;
    int n = meta::CoinReward();
    gd->SetCoin(gd->Coin() + n);
    gameplay::Toast("+" + std::to_string(n) + " coins");
    meta::Post(EventID::UpdateData, self.get());
  });
}

void SelectSkinUI::BtnGetCoinInMorePanalClick() { BtnGetCoinClick(); }

void SelectSkinUI::BtnClosePanelMoreCoinClick() {
  if (panelMoreCoin) panelMoreCoin->SetActive(false);
}

TWINROLL_COMPONENT(SelectSkinUI);
