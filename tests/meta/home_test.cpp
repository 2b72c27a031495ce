// The home screen: the level map (which buttons play, what they show, where the maps
// scroll to), the skin showcase (stepping, trials) and the settings switch for swapping
// with a key.
#include "foundation/GameConfiguration.h"
#include "meta/home/HomeSkin.h"
#include "meta/home/LevelMap.h"
#include "meta/home/SwapKeyToggle.h"
#include "gameplay/controls/PageFocus.h"
#include "outcome/OutcomeFixture.h"
#include "platform/data/KeyValueStore.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

using namespace engine;
using Frame = ItemSelectLevelController::Frame;

namespace {

// Checks the home scene's level map, skin showcase and key swap setting against the saved
// progress. SetUp adds the level list to an object that outlives scene loads and then enters the
// home scene, and each test creates just the objects it needs there. The map tests set the
// unlocked level before making a button with LevelButton, then read its look or press it and look
// at the recorded loads. The showcase tests derive from the same fixture and make a HomeSkin,
// which takes the worn skin from the record as its starting point, so that skin is set first.
class HomeTest : public outcome_test::OutcomeTest {
 protected:
  void SetUp() override {
    OutcomeTest::SetUp();
    Object* cfg = e->scenes().activeScene()->CreateObject("Config");
    cfg->AddComponent<GameConfiguration>();  // the shipped list of 75 levels
    // The object must be kept before the load on the next line, or the level list would go away
    // with the old scene.
    DontDestroyOnLoad(cfg);
    e->scenes().LoadScene("Home");
  }
  // Makes a new button in the active scene on each call and runs a few frames so that it can draw
  // itself. Buttons from earlier calls stay in the scene, so a test should use the returned
  // pointer and not look one up by name.
  ItemSelectLevelController* LevelButton(int level) {
    Object* o = e->scenes().activeScene()->CreateObject("Level" + std::to_string(level));
    o->AddComponent<Button>();
    auto* c = o->AddComponent<ItemSelectLevelController>();
    c->level = level;
    c->frameImage.Reset(o->AddComponent<Image>());
    Object* text = e->scenes().activeScene()->CreateObject("Number", &o->transform());
    c->levelText.Reset(text->AddComponent<Text>());
    c->iconLock.Reset(e->scenes().activeScene()->CreateObject("Lock", &o->transform()));
    Run(0.05);
    return c;
  }
};

TEST_F(HomeTest, NothingStartedPlaysNoLevelAndOneStartedPlaysOnlyTheFirst) {
  struct Case {
    int unlocked;
    std::vector<bool> playable;  // buttons 1, 2, 3
  };
  // A button plays when its level is at most LevelUnlocked + 1. With -1 that limit is 0 and
  // nothing plays, with 0 it is level 1, and with 1 it is level 2.
  for (const Case& c : {Case{-1, {false, false, false}}, Case{0, {true, false, false}}, Case{1, {true, true, false}}}) {
    gd->SetLevelUnlocked(c.unlocked);
    for (int L = 1; L <= 3; ++L)
      EXPECT_EQ(LevelButton(L)->Playable(), c.playable[L - 1]) << "LevelUnlocked " << c.unlocked << ", button " << L;
  }
}

TEST_F(HomeTest, ButtonLPlaysLevelLAndALockedButtonStaysOnTheMap) {
  gd->SetLevelUnlocked(3);
  gd->SetCurrentLevel(4);
  // With 3 unlocked the furthest playable level is 4, so button 6 is out of reach.
  ItemSelectLevelController* locked = LevelButton(6);
  locked->GetComponent<Button>()->Press();
  Run(0.1);
  // CurrentLevel is checked as well as the loads, because a refused press must not change the
  // level to be played next.
  EXPECT_TRUE(Loads().empty());
  EXPECT_EQ(gd->CurrentLevel(), 4);

  LevelButton(2)->GetComponent<Button>()->Press();
  Run(0.1);
  EXPECT_EQ(gd->CurrentLevel(), 2);
  ASSERT_FALSE(Loads().empty());
  EXPECT_EQ(LastLoad(), "name:LEVEL_2");
}

TEST_F(HomeTest, AReachedLevelWhoseSceneIsNotBuiltSaysComingSoonAndStays) {
  // 8 unlocked puts level 7 well within reach, so only the absent scene can stop it.
  gd->SetLevelUnlocked(8);
  LevelButton(7)->Click();  // level 7 is in the list but not in the build list
  Run(0.1);
  EXPECT_TRUE(Toasted("Coming Soon!"));
  EXPECT_TRUE(Loads().empty());
}

TEST_F(HomeTest, FramesLockAndNumberFollowTheProgressAndTheBonusLevels) {
  // Levels 27 and 38 are bonus levels of the shipped list (none is a tenth); 20 is ordinary.
  struct Case {
    // The lock icon and playable are separate answers. The icon marks bonus levels, while an
    // ordinary level beyond reach shows its number without a lock and still does not play.
    int unlocked, level;
    Frame frame;
    bool number, lock, playable;
  };
  const Case cases[] = {
      {5, 3, Frame::Green, true, false, true},     // played
      {5, 20, Frame::Gray, true, false, false},    // beyond reach, tenth level keeps gray
      {5, 8, Frame::Green, true, false, false},    // beyond reach, other levels show green
      {19, 20, Frame::Blue, true, false, true},    // the next one, tenth level keeps blue
      {26, 27, Frame::Green, false, true, false},  // the next one is a bonus level: locked
      {40, 27, Frame::Green, false, true, false},  // a passed bonus level stays locked
      {37, 38, Frame::Green, false, true, false},  // a bonus level that is not a tenth
  };
  for (const Case& c : cases) {
    gd->SetLevelUnlocked(c.unlocked);
    ItemSelectLevelController* b = LevelButton(c.level);
    const std::string at = "U " + std::to_string(c.unlocked) + ", L " + std::to_string(c.level);
    EXPECT_EQ(b->frame(), c.frame) << at;
    EXPECT_EQ(b->levelText->object()->activeSelf(), c.number) << at;
    EXPECT_EQ(b->iconLock->activeSelf(), c.lock) << at;
    EXPECT_EQ(b->Playable(), c.playable) << at;
  }
}

TEST_F(HomeTest, BothMapsScrollToTheProgress) {
  struct Case {
    int unlocked;
    bool first;
    float x;
  };
  // Between the ends the content moves 100 to the left for each level: on the first map 11 gives
  // 600 and 22 gives 600 - 11 * 100 = -500. Outside that span it rests at a fixed end, 781 or
  // -781, and not at the next step of 100. The second map does the same from 421 at 41 to -579 at
  // 51, with ends at 806 and -806. The rows stand on both sides of each change.
  const Case cases[] = {{-1, true, 781},  {10, true, 781},  {11, true, 600},  {22, true, -500}, {23, true, -781},
                        {40, false, 806}, {41, false, 421}, {51, false, -579}, {52, false, -806}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(MapLevelSelecting::ContentX(c.unlocked, c.first), c.x) << c.unlocked << (c.first ? " first" : " second");
}

TEST_F(HomeTest, TheFlagStandsOnTheNextLevelOfItsMap) {
  Scene* s = e->scenes().activeScene();
  auto make = [&](int maxLevel, int firstLevel, int count) {
    Object* content = s->CreateObject("Content");
    // The height of 33 is there to show that scrolling sets only x; it is expected unchanged after
    // Place.
    content->AddComponent<RectTransform>()->SetAnchoredPosition({0, 33});
    Object* parent = s->CreateObject("Levels", &content->transform());
    parent->AddComponent<RectTransform>();
    // Two decorations come before the buttons, so a level's place among the children is not its
    // number. On the first map level 13 is child 2 + 12 = 14, counted from 0.
    for (int i = 0; i < 2; ++i) s->CreateObject("Decoration", &parent->transform())->AddComponent<RectTransform>();
    for (int k = 0; k < count; ++k) {
      Object* b = s->CreateObject("Level" + std::to_string(firstLevel + k), &parent->transform());
      // x is 100 times the level number, so the flag's position tells which button it was placed
      // on.
      b->AddComponent<RectTransform>()->SetAnchoredPosition({100.f * (firstLevel + k), 7});
    }
    Object* flag = s->CreateObject("Flag", &content->transform());
    flag->AddComponent<RectTransform>();
    auto* m = s->CreateObject("Map")->AddComponent<MapLevelSelecting>();
    m->maxLevel = maxLevel;
    m->flag.Reset(flag);
    m->PanelParent.Reset(parent);
    m->MyContent.Reset(content->GetComponent<RectTransform>());
    return m;
  };
  MapLevelSelecting* first = make(30, 1, 30);
  first->Place(12);  // next level: 13
  EXPECT_TRUE(first->flag->activeSelf());
  // Level 13 stands at x 1300 and y 7, and the flag is put 50 above it, at y 57.
  EXPECT_EQ(first->flag->GetComponent<RectTransform>()->anchoredPosition(), (Vec2{1300, 57}));
  // The same call scrolls the content: 12 unlocked gives 600 - 100 = 500.
  EXPECT_EQ(first->MyContent->anchoredPosition(), (Vec2{500, 33}));
  first->Place(31);  // past the first map: no flag
  EXPECT_FALSE(first->flag->activeSelf());

  MapLevelSelecting* second = make(75, 31, 45);
  // The next level would be 21, below this map's first level 31, so the flag has to stay hidden.
  second->Place(20);  // still on the first map
  EXPECT_FALSE(second->flag->activeSelf());
  second->Place(44);  // next level: 45
  EXPECT_TRUE(second->flag->activeSelf());
  EXPECT_EQ(second->flag->GetComponent<RectTransform>()->anchoredPosition(), (Vec2{4500, 57}));
}

TEST_F(HomeTest, MapChoiceShowsOneMapAndExitReturnsToTheChoice) {
  Scene* s = e->scenes().activeScene();
  auto* page = s->CreateObject("SelectLevelPanel")->AddComponent<SelectPage>();
  page->choice.Reset(s->CreateObject("Choice"));
  page->map1.Reset(s->CreateObject("Map1"));
  page->map2.Reset(s->CreateObject("Map2"));
  Run(0.05);
  page->Map2Click();
  // map() is shared by the class and not held by the page: 0 stands for the choice, 2 for the
  // second map.
  EXPECT_EQ(SelectPage::map(), 2);
  EXPECT_FALSE(page->choice->activeSelf());
  EXPECT_FALSE(page->map1->activeSelf());
  EXPECT_TRUE(page->map2->activeSelf());
  page->ExitClick();
  EXPECT_EQ(SelectPage::map(), 0);
  EXPECT_TRUE(page->choice->activeSelf());
  EXPECT_FALSE(page->map2->activeSelf());
}

// ------------------------------------------------------------------ the showcase
class ShowcaseTest : public HomeTest {
 protected:
  // The frames let the showcase build its list with the worn skin at position 0, so the worn skin
  // must be set before this call.
  HomeSkin* Showcase() {
    auto* h = e->scenes().activeScene()->CreateObject("HomeSkin")->AddComponent<HomeSkin>();
    Run(0.05);
    return h;
  }
};

TEST_F(ShowcaseTest, SteppingWrapsPastTheWornSkinsOwnPlace) {
  struct Case {
    int worn;
    int expectIndexAfterLast;  // NextSkin from the last position
    int expectIndexBeforeFirst;  // PreSkin from position 1
  };
  // Worn skin 5 is also at position 5 of the list: stepping never shows it twice (no 0).
  // Worn skin 0 is only at position 0: stepping passes through it.
  for (const Case& c : {Case{5, 1, 17}, Case{0, 0, 0}}) {
    gd->SetSkinSelectedID(c.worn);
    HomeSkin* h = Showcase();
    EXPECT_EQ(h->listIdSkin[0], c.worn);
    EXPECT_EQ(h->isHaveInListIdSkin, c.worn == 5);
    h->curentIndex = 17;
    h->NextSkin();
    EXPECT_EQ(h->curentIndex, c.expectIndexAfterLast) << "worn " << c.worn;
    h->curentIndex = 1;
    h->PreSkin();
    EXPECT_EQ(h->curentIndex, c.expectIndexBeforeFirst) << "worn " << c.worn;
    // The old showcase is removed and frames are run before the next row makes its own, so two
    // never stand in the scene together.
    Object::Destroy(h->object());
    Run(0.05);
  }
}

TEST_F(ShowcaseTest, AnUnlockedSkinSteppedToIsWornALockedOneOffersATrial) {
  gd->SetSkinSelectedID(1);
  gd->UnlockSkin(1);
  gd->UnlockSkin(2);
  Object* tryBtn = e->scenes().activeScene()->CreateObject("TrySkinButton");
  auto* h = e->scenes().activeScene()->CreateObject("HomeSkin")->AddComponent<HomeSkin>();
  h->trySkinBtn.Reset(tryBtn);
  // Called directly in place of running frames; the try button has to be attached before it.
  h->ShowSkinWhenTry();
  // The showcase starts on worn skin 1, and the first step must reach 2 and not show 1 a second
  // time.
  h->NextSkin();  // skin 2, unlocked
  EXPECT_EQ(gd->SkinSelectedID(), 2);
  EXPECT_FALSE(tryBtn->activeSelf());
  h->NextSkin();  // skin 3, locked
  EXPECT_EQ(h->curentSkin, 3);
  EXPECT_EQ(gd->SkinSelectedID(), 2);
  EXPECT_TRUE(tryBtn->activeSelf());
}

TEST_F(ShowcaseTest, ATrialStartedTwiceStillEndsOnTheSkinOwnedBefore) {
  gd->SetSkinSelectedID(4);
  gd->UnlockSkin(4);
  HomeSkin* h = Showcase();
  h->curentSkin = 9;
  h->TrySkin();
  EXPECT_EQ(gd->SkinSelectedID(), 9);
  EXPECT_EQ(gd->LastSelectedSkin(), 4);
  h->curentSkin = 11;
  // The second trial starts while trial skin 9 is worn. LastSelectedSkin has to stay 4, because
  // storing 9 would leave the player with a skin that was never unlocked once the trial ends.
  h->TrySkin();
  EXPECT_EQ(gd->SkinSelectedID(), 11);
  EXPECT_EQ(gd->LastSelectedSkin(), 4);
  EXPECT_TRUE(Toasted("Start Trial Skin"));
  // The showcase of the next home visit ends the trial.
  e->scenes().LoadScene("Home");
  Run(0.05);
  Showcase();
  EXPECT_EQ(gd->SkinSelectedID(), 4);
  EXPECT_EQ(gd->LastSelectedSkin(), HomeSkin::kNoTrial);
}

TEST_F(ShowcaseTest, AnAdvertNotWatchedChangesNothingAndAGotSkinIsOwnedAndWorn) {
  gd->SetSkinSelectedID(1);
  HomeSkin* h = Showcase();
  h->curentSkin = 7;
  API::Instance()->rewardAnswer = false;
  // Both ways to a skin depend on the advert, so with a refusal neither may change the worn skin
  // or unlock 7.
  h->TrySkin();
  h->GetSkin();
  EXPECT_EQ(gd->SkinSelectedID(), 1);
  EXPECT_FALSE(gd->CheckSkinUnlock(7));
  API::Instance()->rewardAnswer = true;
  h->GetSkin();
  EXPECT_TRUE(gd->CheckSkinUnlock(7));
  EXPECT_EQ(gd->SkinSelectedID(), 7);
  EXPECT_TRUE(Toasted("Unlock Skin"));
}

TEST_F(ShowcaseTest, SadPlaysFiveLoopsBeforeIdleAndIdleHandsOverAtItsLimit) {
  HomeSkin* h = Showcase();
  h->currenAnim = "sad";
  h->repeatedAnimation = 0;
  for (int i = 0; i < 4; ++i) h->OnLoopDone();
  EXPECT_EQ(h->repeatedAnimation, 4);
  h->OnLoopDone();  // the fifth loop: idle_home is asked for
  // The number of idle loops is drawn anew when idle is asked for, so only its range of 2 to 3 can
  // be checked.
  EXPECT_GE(h->repeateLimit, 2);
  EXPECT_LE(h->repeateLimit, 3);
  // No skeleton runs in this fixture: the request waits, so the name is set by hand.
  h->currenAnim = "idle_home";
  h->repeatedAnimation = 0;
  h->repeateLimit = 3;
  h->OnLoopDone();
  h->OnLoopDone();
  // Two loops are still below the limit of 3. The third reaches it, and the new limit of 2 is the
  // visible sign that another animation was requested.
  EXPECT_EQ(h->repeateLimit, 3);
  h->OnLoopDone();
  EXPECT_EQ(h->repeateLimit, 2);  // a cheerful one was asked for
}

// ------------------------------------------------------------------ settings
TEST_F(HomeTest, SwapWithAKeyIsOffByDefaultAndKeptInTheKeyValueStore) {
  Object* o = e->scenes().activeScene()->CreateObject("SwapKeyToggle");
  auto* t = o->AddComponent<Toggle>();
  Object* off = e->scenes().activeScene()->CreateObject("Off", &o->transform());
  auto* sw = o->AddComponent<SwapKeyToggle>();
  sw->offMark.Reset(off);
  // The reference to the mark is set before the first frames, in which the switch takes over the
  // stored value.
  Run(0.05);
  EXPECT_FALSE(t->isOn);
  EXPECT_FALSE(SwapKey::Enabled());
  EXPECT_TRUE(off->activeSelf());
  t->SetIsOn(true);
  EXPECT_TRUE(SwapKey::Enabled());
  EXPECT_EQ(KeyValueStore::GetInt("swap_key", 0), 1);
  EXPECT_FALSE(off->activeSelf());
  t->SetIsOn(false);
  // The default of 7 tells a stored 0 from an absent key: switching off must write 0 and not
  // merely leave nothing behind.
  EXPECT_EQ(KeyValueStore::GetInt("swap_key", 7), 0);
}

}  // namespace
