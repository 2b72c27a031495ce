// The skin rules and the shop: ownership of a fresh save, buying, the unlock text of rescue
// cells, trials, the tab that opens on the first rescue cell.
#include "MetaFixture.h"
#include "meta/skins/SelectSkinUI.h"
#include "meta/skins/SkinCollect.h"
#include "platform/ui/Graphic.h"

using namespace meta_test;
using engine::Object;

namespace {

// Covers the skin rules from the save data up to the shop page. Tests fill the remote skin lists,
// build a shop in code, choose a cell with a tab click or by setting currentItem, and call the
// button handlers directly. Results are read from the save (coins, owned skins, worn skin, skin to
// return to) and from which buttons, panels and cells are shown. ButtonsFor is also checked
// without a page, since it needs only the save and its arguments.
class SkinsTest : public MetaTest {
 protected:
  /// A shop page with its buttons, built in code (cells without a prefab).
  SelectSkinUI* MakeShop() {
    Object* page = scene().CreateObject("SkinShop");
    auto* shop = page->AddComponent<SelectSkinUI>();
    shop->itemSkinPrefab.clear();
    auto button = [&](const char* name) {
      Object* o = scene().CreateObject(name, &page->transform());
      return engine::Ref<engine::Button>(o->AddComponent<engine::Button>());
    };
    shop->btnSelected = button("btnSelected");
    shop->btnSelect = button("btnSelect");
    shop->btnBuySkinWithCoin = button("btnBuySkinWithCoin");
    shop->btnTrySkin = button("btnTrySkin");
    shop->btnGetSkin = button("btnGetSkin");
    shop->btnGetCoin = button("btnGetCoin");
    shop->panelMoreCoin.Reset(scene().CreateObject("panelMoreCoin", &page->transform()));
    shop->txtUnlockLevelAt.Reset(scene().CreateObject("txtUnlockLevelAt", &page->transform())->AddComponent<engine::Text>());
    // One content object per tab. The tests use tab 1 for rescue skins and tab 2 for coin skins.
    for (int i = 0; i < 3; ++i) shop->contents.emplace_back(scene().CreateObject("content" + std::to_string(i), &page->transform()));
    Run(0.05);
    return shop;
  }
  ItemSkin* Cell(SelectSkinUI* shop, int id) {
    for (ItemSkin* c : shop->listItem)
      if (c->idSkin == id) return c;
    return nullptr;
  }
};

TEST_F(SkinsTest, FreshSaveWearsSkinOneAndOwnsZeroAndOne) {
  EXPECT_EQ(gd->SkinSelectedID(), 1);
  EXPECT_EQ(gd->Data.listSkinUnlocked, (std::vector<int>{0, 1}));
  // 100 stands for no trial in progress; ending a trial puts it back.
  EXPECT_EQ(gd->LastSelectedSkin(), 100);
  EXPECT_EQ(gd->RescueSkinID(), -1);
}

TEST_F(SkinsTest, OpeningTheShopUnlocksEveryPremiumSkinAndSkinNineOnce) {
  // Skin 1 is owned already and the second shop goes through the same list again. The comparison
  // is exact, so a repeated id would fail the test: {0, 1} grows by 2 and 9 and then stays.
  remote().skin.Premium = std::vector<int>{1, 2, 9};
  MakeShop();
  MakeShop();
  EXPECT_EQ(gd->Data.listSkinUnlocked, (std::vector<int>{0, 1, 2, 9}));
}

TEST_F(SkinsTest, BuyingWithExactlyThePriceLeavesNoCoinsAndWearsTheSkin) {
  remote().skin.Coin = std::vector<int>{15};
  // Prices run parallel to the Coin list: entry 0 here is the price of skin 15, entry 0 there.
  remote().skin.CoinBuySkin = std::vector<int>{30000};
  gd->SetCoin(30000);
  SelectSkinUI* shop = MakeShop();
  // The click also selects the tab's cell as currentItem, which is what the buy button acts on.
  shop->ClickTab(2);
  ASSERT_EQ(shop->currentItem, Cell(shop, 15));
  EXPECT_TRUE(shop->btnBuySkinWithCoin->object()->activeSelf());
  shop->BtnBuySkinCoinClick();
  EXPECT_EQ(gd->Coin(), 0);
  EXPECT_TRUE(gd->CheckSkinUnlock(15));
  EXPECT_EQ(gd->SkinSelectedID(), 15);
  EXPECT_EQ(Cell(shop, 15)->shown(), SkinShowType::Selected);
  // Skin 1 was worn until now, so its cell has to drop from Selected to Unlock in the same step.
  EXPECT_EQ(Cell(shop, 1)->shown(), SkinShowType::Unlock);
  EXPECT_FALSE(shop->panelMoreCoin->activeSelf());
}

TEST_F(SkinsTest, BuyingWithTooFewCoinsOpensTheMoreCoinsPanelOnly) {
  remote().skin.Coin = std::vector<int>{15};
  remote().skin.CoinBuySkin = std::vector<int>{30000};
  // One coin short of the price, the other side of the boundary from the exact purchase above.
  gd->SetCoin(29999);
  SelectSkinUI* shop = MakeShop();
  shop->ClickTab(2);
  shop->BtnBuySkinCoinClick();
  EXPECT_TRUE(shop->panelMoreCoin->activeSelf());
  EXPECT_EQ(gd->Coin(), 29999);
  EXPECT_FALSE(gd->CheckSkinUnlock(15));
}

TEST_F(SkinsTest, RescueCellShowsTheUnlockTextUntilItsLevel) {
  struct Case {
    int level;
    ShopButtons want;
  };
  // The boundary lies between 11 and 12: below the unlock level the cell offers a trial and the
  // text, from that level on it offers the skin for an advert. Fields not named stay at their
  // defaults and the whole struct is compared, so an extra button fails too.
  const Case cases[] = {
      {1, {.tryAds = true, .unlockText = "Unlock at level 12"}},
      {11, {.tryAds = true, .unlockText = "Unlock at level 12"}},
      {12, {.getAds = true}},
      {30, {.getAds = true}},
  };
  for (const Case& c : cases) {
    gd->SetCurrentLevel(c.level);
    EXPECT_EQ(SelectSkinUI::ButtonsFor(14, TypeSkin::Rescue, 12), c.want) << "CurrentLevel " << c.level;
  }
  // Ownership outranks the level: at level 1, far below 12, an owned skin can still be selected.
  gd->UnlockSkin(14);
  gd->SetCurrentLevel(1);
  EXPECT_EQ(SelectSkinUI::ButtonsFor(14, TypeSkin::Rescue, 12), (ShopButtons{.select = true, .getCoin = true}));
  gd->SetSkinSelectedID(14);
  EXPECT_EQ(SelectSkinUI::ButtonsFor(14, TypeSkin::Rescue, 12), (ShopButtons{.selected = true, .getCoin = true}));
}

TEST_F(SkinsTest, TheShopShowsTheUnlockTextOnTheRescueCell) {
  remote().skin.Rescue = std::vector<int>{14};
  remote().skin.LevelRescue = std::vector<int>{12};
  gd->SetCurrentLevel(5);
  SelectSkinUI* shop = MakeShop();
  shop->ClickTab(1);
  EXPECT_EQ(shop->txtUnlockLevelAt->text, "Unlock at level 12");
  EXPECT_TRUE(shop->txtUnlockLevelAt->object()->activeSelf());
  EXPECT_FALSE(shop->btnGetSkin->object()->activeSelf());
}

TEST_F(SkinsTest, ASecondTrialStillReturnsToTheSkinOwnedBeforeTheFirst) {
  SelectSkinUI* shop = MakeShop();
  remote().skin.Coin = std::vector<int>{15, 17};
  ItemSkin a, b;
  a.idSkin = 15;
  b.idSkin = 17;
  shop->currentItem = &a;
  shop->BtnTrySkinClick();
  EXPECT_EQ(gd->SkinSelectedID(), 15);
  EXPECT_EQ(gd->LastSelectedSkin(), 1);
  // The second trial starts while skin 15 is only on trial. Storing the worn skin again would make
  // 15 the one to return to, so the stored 1 must survive.
  shop->currentItem = &b;
  shop->BtnTrySkinClick();
  EXPECT_EQ(gd->SkinSelectedID(), 17);
  EXPECT_EQ(gd->LastSelectedSkin(), 1);
  // The cells are locals of this test, so the shop must let go of them before they are destroyed.
  shop->currentItem = nullptr;
  EndTrialSkin();
  EXPECT_EQ(gd->SkinSelectedID(), 1);
  EXPECT_EQ(gd->LastSelectedSkin(), 100);
  // Wearing a skin on trial does not add it to the owned ones.
  EXPECT_FALSE(gd->CheckSkinUnlock(15));
}

TEST_F(SkinsTest, AnAdvertNotWatchedChangesNothing) {
  SelectSkinUI* shop = MakeShop();
  ItemSkin a;
  a.idSkin = 15;
  shop->currentItem = &a;
  // All three advert buttons are pressed with the advert unwatched; each gives its reward only for
  // a watched one.
  Advert(false);
  shop->BtnTrySkinClick();
  shop->BtnGetSkinClick();
  shop->BtnGetCoinClick();
  shop->currentItem = nullptr;
  EXPECT_EQ(gd->SkinSelectedID(), 1);
  EXPECT_FALSE(gd->CheckSkinUnlock(15));
  EXPECT_EQ(gd->Coin(), GameDataSave{}.Coin);
}

TEST_F(SkinsTest, TheRescueTabOpensOnTheFirstRescueCellWithNoPremiumSkins) {
  // An empty premium list must not shift the choice: tab 1 still lands on skin 7, the first entry
  // of the rescue list.
  remote().skin.Premium = std::vector<int>{};
  remote().skin.Rescue = std::vector<int>{7, 8};
  remote().skin.LevelRescue = std::vector<int>{3, 5};
  SelectSkinUI* shop = MakeShop();
  shop->ClickTab(1);
  ASSERT_NE(shop->currentItem, nullptr);
  EXPECT_EQ(shop->currentItem->idSkin, 7);
  EXPECT_EQ(shop->currentItem->typeSkin, TypeSkin::Rescue);
  EXPECT_TRUE(shop->contents[1]->activeSelf());
  EXPECT_FALSE(shop->contents[0]->activeSelf());
}

TEST_F(SkinsTest, ThePickUpNeverOffersTheWornSkin) {
  remote().skin.Premium = std::vector<int>{};
  for (int seed = 0; seed < 40; ++seed) {
    // Seed and worn skin are set before the component is added, because the skin is drawn during
    // AddComponent: the checks below run without a single frame in between.
    engine::Random::Seed(seed);
    gd->SetSkinSelectedID(3);
    Object* o = scene().CreateObject("SkinCollect");
    auto* sc = o->AddComponent<SkinCollect>();
    EXPECT_GE(sc->idSkin, 1);
    EXPECT_LE(sc->idSkin, 22);
    // The draw may hit the worn skin 3; the pick-up then switches its own object off instead of
    // drawing again.
    EXPECT_EQ(o->activeSelf(), sc->idSkin != 3);
    if (sc->idSkin != 3) {
      // An owned skin can be used at once, a locked one only as a trial for an advert.
      EXPECT_EQ(sc->skinType, gd->CheckSkinUnlock(sc->idSkin) ? SkinType::Use : SkinType::TryAds);
    }
  }
}

}  // namespace
