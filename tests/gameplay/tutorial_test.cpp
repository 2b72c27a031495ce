// The first levels' tutorial: the swap button shown only when it is needed, the hand over
// the dimmed screen once per install, speech bubbles once per visit, the enemy hint once,
// and the two home hints in turn.
#include "gameplay/GameplayFixture.h"
#include "gameplay/tutorial/Tutorial.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"

using namespace engine;
using GameTool::EventDispatcher;
using GameTool::EventID;

namespace {

// The tests call the trigger handlers directly with a ball's collider instead of rolling the ball
// into a zone. Each entry and exit then happens exactly where the test says, with no physics to
// wait for.
class TutorialTest : public gameplay_test::GameplayTest {
 protected:
  void SetUp() override {
    GameplayTest::SetUp();
    LoadLevel(1);
  }
  // Objects go into the scene active at the time of the call, so make them after LoadLevel. Hints
  // are made inactive, so that seeing them active proves the tutorial turned them on.
  Object* Make(const std::string& name, bool active = true) {
    Object* o = e->scenes().activeScene()->CreateObject(name);
    o->SetActive(active);
    return o;
  }
  Collider2D* ColliderOf(PlayerController* p) { return p->GetComponent<Collider2D>(); }
  template <class T>
  T* Zone(const std::string& name) {
    return Make(name)->AddComponent<T>();
  }
  // The zone gets its Tutorial and type before a frame runs or a ball enters. The type decides
  // both which ball it reacts to and which step it completes.
  TutorialCollect* Collect(Tutorial* t, TypeToturial type) {
    auto* z = Zone<TutorialCollect>("Zone");
    z->tutorial.Reset(t);
    z->typeToturial = type;
    return z;
  }
};

// Walks the whole chain in order: Blue takes its key, Blue reaches the door, the player swaps, Red
// takes its key, Red reaches the door. After each step the next hint must be on and the previous
// one off.
TEST_F(TutorialTest, TheSwapButtonHidesUntilBlueIsInTheDoorAndAgainUntilRedIs) {
  auto* t = Make("Tutorial")->AddComponent<Tutorial>();
  t->btnSwap.Reset(Make("BtnSwap"));
  t->btnSwapTutorialText.Reset(Make("BtnSwapText"));
  t->tutorialCollectBlueKey.Reset(Make("HintBlueKey", false));
  t->tutorialCollectRedKey.Reset(Make("HintRedKey", false));
  t->tutorialGoToTheDoor.Reset(Make("HintDoor", false));
  t->tutorialSwapButton.Reset(Make("HintSwap", false));
  TutorialCollect* blueKey = Collect(t, TypeToturial::CollectBlueKey);
  TutorialCollect* redKey = Collect(t, TypeToturial::CollectRedKey);
  TutorialCollect* door = Collect(t, TypeToturial::GoToTheDoor);
  // A few frames for the tutorial to set its opening state: the swap button was made active and
  // must now be hidden, and the blue key hint was made inactive and must now show.
  Run(0.05);
  EXPECT_FALSE(t->btnSwap->activeSelf());
  EXPECT_TRUE(t->tutorialCollectBlueKey->activeSelf());

  redKey->OnTriggerEnter2D(ColliderOf(blue));  // the wrong ball: nothing
  EXPECT_FALSE(t->tutorialCollectRedKey->activeSelf());
  blueKey->OnTriggerEnter2D(ColliderOf(red));
  EXPECT_TRUE(t->tutorialCollectBlueKey->activeSelf());
  blueKey->OnTriggerEnter2D(ColliderOf(blue));
  EXPECT_FALSE(t->tutorialCollectBlueKey->activeSelf());
  EXPECT_TRUE(t->tutorialGoToTheDoor->activeSelf());
  // Taking the key is not enough to bring the button back; that waits for Blue at the door.
  EXPECT_FALSE(t->btnSwap->activeSelf());

  door->OnTriggerEnter2D(ColliderOf(blue));
  EXPECT_TRUE(t->blueIntheoDoor);
  EXPECT_TRUE(t->btnSwap->activeSelf());
  EXPECT_TRUE(t->tutorialSwapButton->activeSelf());
  EXPECT_FALSE(t->tutorialGoToTheDoor->activeSelf());

  // Posted as an event, without pressing a button, because the tutorial follows the swap itself.
  EventDispatcher::PostEvent(EventID::SwapPlayer);
  EXPECT_TRUE(t->isSwapbuttonPress);
  EXPECT_FALSE(t->btnSwap->activeSelf());
  EXPECT_FALSE(t->tutorialSwapButton->activeSelf());
  EXPECT_TRUE(t->tutorialCollectRedKey->activeSelf());
  EventDispatcher::PostEvent(EventID::SwapPlayer);  // later swaps change nothing
  EXPECT_FALSE(t->btnSwap->activeSelf());

  redKey->OnTriggerEnter2D(ColliderOf(red));
  EXPECT_TRUE(t->tutorialGoToTheDoor->activeSelf());
  // The second arrival ends the tutorial: the button returns for good use, but its explaining text
  // stays hidden.
  door->OnTriggerEnter2D(ColliderOf(red));
  EXPECT_TRUE(t->btnSwap->activeSelf());
  EXPECT_FALSE(t->btnSwapTutorialText->activeSelf());
  EXPECT_FALSE(t->tutorialGoToTheDoor->activeSelf());  // both are in the door
  // The door keeps one flag per ball, so Blue leaving must not clear Red's.
  door->OnTriggerExit2D(ColliderOf(blue));
  EXPECT_FALSE(t->blueIntheoDoor);
  EXPECT_TRUE(t->redIntheDoor);
}

TEST_F(TutorialTest, AScriptTurnedOffHidesItselfAndLeavesTheSwapButton) {
  Object* holder = Make("Tutorial");
  auto* t = holder->AddComponent<Tutorial>();
  // Set before the first frame, when the script decides whether to run. The button must stay
  // active, or a level without the tutorial would have no way to swap.
  t->isShowtutorial = false;
  t->btnSwap.Reset(Make("BtnSwap"));
  Run(0.05);
  EXPECT_FALSE(holder->activeSelf());
  EXPECT_TRUE(t->btnSwap->activeSelf());
}

// Two things keep the hand in check here: a saved flag for each tutName, and the press on the
// target that clears the hint.
TEST_F(TutorialTest, TheSwapHandShowsOnTheFirstEntryOfTheFirstInstallOnly) {
  auto make = [&] {
    auto* z = Zone<TutorialBlur>("HandZone");
    z->tutName = "Swap";
    z->bgBlur.Reset(Make("Blur", false));
    z->tutHand.Reset(Make("Hand", false));
    Object* target = Make("BtnSwap");
    target->AddComponent<Button>();
    z->target.Reset(target);
    // Called by hand once the fields are set, because the Canvas on the target is checked below
    // with no frame run in between. make() adds only a Button, so the Canvas has to come from the
    // component.
    z->Awake();
    return z;
  };
  TutorialBlur* z = make();
  ASSERT_NE(z->target->GetComponent<Canvas>(), nullptr);
  EXPECT_FALSE(gd->IsTutSwap());
  z->OnTriggerEnter2D(ColliderOf(blue));
  EXPECT_TRUE(z->tutHand->activeSelf());
  EXPECT_TRUE(z->bgBlur->activeSelf());
  // The target gets its own sorting order, 30, so that it can be drawn above the dimmed background
  // and still be seen.
  EXPECT_TRUE(z->target->GetComponent<Canvas>()->overrideSorting);
  EXPECT_EQ(z->target->GetComponent<Canvas>()->sortingOrder, 30);
  // Already set before the button is pressed: showing the hand is what uses it up, so a player who
  // leaves without pressing does not get it again.
  EXPECT_TRUE(gd->IsTutSwap());
  z->target->GetComponent<Button>()->Press();  // pressing the swap button clears the hint
  EXPECT_FALSE(z->tutHand->activeSelf());
  EXPECT_FALSE(z->bgBlur->activeSelf());

  // The next visit, and the same one again: the saved flag keeps the hand away.
  LoadLevel(2);
  TutorialBlur* again = make();
  again->OnTriggerEnter2D(ColliderOf(red));
  EXPECT_FALSE(again->tutHand->activeSelf());
  EXPECT_FALSE(again->bgBlur->activeSelf());
  // The zoom hand has a flag of its own.
  again->tutName = "Zoom";
  // The same zone under another name now shows its hand, so the name is read on entry and the swap
  // flag does not block the zoom hint.
  again->OnTriggerEnter2D(ColliderOf(red));
  EXPECT_TRUE(again->tutHand->activeSelf());
  EXPECT_TRUE(gd->IsTutDrag());
}

// The once-only rule lives with the level visit and not in the saved data, which is why a reload
// brings the bubble back.
TEST_F(TutorialTest, ASpeechBubbleShowsOncePerVisitEvenWhenTheBallComesBack) {
  auto make = [&] {
    auto* z = Zone<TutorialText>("TalkZone");
    z->boxChat.Reset(Make("Bubble"));
    z->btnZoom.Reset(Make("BtnZoom"));
    z->typeTutorialText = TypeTutorialText::Zoom;
    Run(0.05);
    return z;
  };
  TutorialText* z = make();
  EXPECT_FALSE(z->btnZoom->activeSelf());  // a zoom bubble hides its button until shown
  z->OnTriggerEnter2D(ColliderOf(red));
  EXPECT_TRUE(z->boxChat->activeSelf());
  EXPECT_TRUE(z->btnZoom->activeSelf());
  z->OnTriggerExit2D(ColliderOf(red));
  EXPECT_FALSE(z->boxChat->activeSelf());
  // The other ball enters this time, so the bubble is used up for both and not for each ball
  // apart.
  z->OnTriggerEnter2D(ColliderOf(blue));
  EXPECT_FALSE(z->boxChat->activeSelf());

  LoadLevel(1);  // a new visit of the level
  TutorialText* next = make();
  next->OnTriggerEnter2D(ColliderOf(blue));
  EXPECT_TRUE(next->boxChat->activeSelf());
}

// Both enemies exist before either is seen. The second one can therefore only stay quiet if the
// stored key is read when it becomes visible, not when it is created.
TEST_F(TutorialTest, TheEnemyHintShowsTheFirstTimeAnEnemyIsSeen) {
  auto* first = Make("Enemy")->AddComponent<TutorialKillEnemy>();
  first->ui.Reset(Make("HintKill", false));
  auto* second = Make("Enemy2")->AddComponent<TutorialKillEnemy>();
  second->ui.Reset(Make("HintKill2", false));
  first->OnBecameVisible();
  EXPECT_TRUE(first->ui->activeSelf());
  EXPECT_EQ(KeyValueStore::GetInt(TutorialKillEnemy::kKey, 0), 1);
  second->OnBecameVisible();
  EXPECT_FALSE(second->ui->activeSelf());
}

// Both hints share one stored counter: 0 shows the first, 1 the second, and 2 neither. Each OK
// press moves it on by one.
TEST_F(TutorialTest, TheTwoHomeHintsComeOneAfterTheOther) {
  Object* holder = Make("HomeHints");
  auto* first = holder->AddComponent<TutorialUI>();
  first->hint.Reset(Make("PlayHint", false));
  Object* ok1 = Make("PlayHintOk");
  ok1->AddComponent<Button>();
  first->button.Reset(ok1);
  auto* second = holder->AddComponent<MenuTutorial>();
  second->hint.Reset(Make("MapHint", false));
  Object* ok2 = Make("MapHintOk");
  ok2->AddComponent<Button>();
  second->button.Reset(ok2);
  // Both wake while the counter is still 0, so the second hint has to notice the later change by
  // itself; it is not woken again.
  first->Awake();
  second->Awake();
  Run(0.05);
  EXPECT_TRUE(first->hint->activeSelf());
  EXPECT_FALSE(second->hint->activeSelf());
  ok1->GetComponent<Button>()->Press();
  // The frames give the second hint time to see the counter at 1 before it is checked.
  Run(0.05);
  EXPECT_FALSE(first->hint->activeSelf());
  EXPECT_TRUE(second->hint->activeSelf());
  EXPECT_EQ(KeyValueStore::GetInt(TutorialUI::kKey, 0), 1);
  ok2->GetComponent<Button>()->Press();
  Run(0.05);
  EXPECT_FALSE(second->hint->activeSelf());
  EXPECT_EQ(KeyValueStore::GetInt(TutorialUI::kKey, 0), 2);
}

}  // namespace
