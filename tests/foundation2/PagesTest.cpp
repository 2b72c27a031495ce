// The page switcher, panels and their real-time clips, toasts, and the scene fader.
#include <gmock/gmock.h>

#include <thread>

#include "Env.h"
#include "foundation/EventDispatcher.h"
#include "foundation/SceneFader.h"
#include "foundation/ToastMgr.h"
#include "foundation/UIManager.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiClipPlayer.h"

using namespace GameTool;

namespace {

// Three pages over three panels: P1 shows A and is the default, P2 shows B and ignores C, P3 shows
// C. A and B sit below the UI object, while C starts inactive below a separate module, so it can
// be found only through the module list.
class PagesTest : public f2::Test {
 protected:
  void SetUp() override {
    f2::Test::SetUp();
    // Collects the page names in the order they are shown, so a test can tell a repeated or
    // refused request from a real switch.
    GameTool::UIManager::onShowPage() = [this](const std::string& p) { shown.push_back(p); };
    engine::Object* root = Make("UI");
    ui = root->AddComponent<GameTool::UIManager>();
    a = Panel("A", &root->transform());
    b = Panel("B", &root->transform());
    engine::Object* module = Make("Module");
    c = Panel("C", &module->transform());
    c->object()->SetActive(false);
    ui->UImodules.emplace_back(module);
    ui->pages.push_back({"P1", {a}, {}, true});
    ui->pages.push_back({"P2", {b}, {c}, false});
    ui->pages.push_back({"P3", {c}, {}, false});
    // The first frame gathers the panels and opens the default page, so tests start on P1 with one
    // page record.
    engine().Frame(1.f / 60.f);
  }
  UIPanel* Panel(const std::string& name, engine::Transform* parent) {
    return Make(name, parent)->AddComponent<UIPanel>();
  }
  bool Shown(UIPanel* p) const { return p->object()->activeSelf(); }
  GameTool::UIManager* ui = nullptr;
  UIPanel *a = nullptr, *b = nullptr, *c = nullptr;
  std::vector<std::string> shown;
};

TEST_F(PagesTest, FirstFrameCollectsEveryPanelAndShowsTheDefaultPage) {
  EXPECT_EQ(ui->panels.size(), 3u) << "the inactive panel of the module is collected too";
  EXPECT_EQ(ui->GetCurrentPage(), "P1");
  EXPECT_TRUE(Shown(a));
  EXPECT_FALSE(Shown(b));
  EXPECT_FALSE(Shown(c));
  ASSERT_EQ(GameTool::UIManager::PageRecords().size(), 1u);
  EXPECT_EQ(GameTool::UIManager::PageRecords()[0].page, "P1");
  EXPECT_EQ(shown, std::vector<std::string>{"P1"});
}

TEST_F(PagesTest, CurrentPageAgainAndUnknownPagesChangeNothing) {
  ui->ShowPage("P2");
  // If the repeat counted as a switch, previousPage would become P2 and going back would lead
  // nowhere.
  ui->ShowPage("P2");
  ui->ShowPage("Nope");
  EXPECT_EQ(shown, (std::vector<std::string>{"P1", "P2"}));
  EXPECT_EQ(ui->currentPage, "P2");
  EXPECT_EQ(ui->previousPage, "P1");
  EXPECT_EQ(GameTool::UIManager::PageRecords().size(), 2u);
}

TEST_F(PagesTest, IgnoredPanelsStayAsTheyAreAndPreviousPageReturns) {
  // The second argument asks for an immediate switch, so the result can be checked without running
  // frames.
  ui->ShowPage("P3", true);
  ASSERT_TRUE(Shown(c));
  ui->ShowPage("P2", true);
  EXPECT_TRUE(Shown(b));
  EXPECT_FALSE(Shown(a));
  EXPECT_TRUE(Shown(c)) << "P2 ignores C";
  ui->ShowPreviousPage();
  EXPECT_EQ(ui->currentPage, "P3");
  EXPECT_FALSE(Shown(b));
}

// P2 ignores C in any case, so the switches to P1 are the ones that prove the freeze: P1 would
// normally hide C.
TEST_F(PagesTest, FrozenPanelStaysUntilEnabledAgain) {
  ui->ShowPage("P3", true);
  ui->FreezPanel("C", true);
  ui->ShowPage("P1", true);
  EXPECT_TRUE(Shown(c));
  ui->ShowPage("P2", true);
  ui->ShowPage("P1", true);
  EXPECT_TRUE(Shown(c)) << "still frozen";
  // Enabling the panel again unfreezes it.
  ui->SetPanelVisible("C", false, true);
  ui->SetPanelVisible("C", true, true);
  EXPECT_FALSE(c->freez);
  ui->ShowPage("P2", true);
  ui->ShowPage("P3", true);
  ui->ShowPage("P1", true);
  EXPECT_FALSE(Shown(c));
}

TEST_F(PagesTest, HideClipPlaysOnRealTimeThenDeactivates) {
  auto* player = a->object()->AddComponent<engine::UiClipPlayer>();
  engine::UIAnimationClip hide;
  hide.name = "PanelHide";
  // Scale runs from 1 to 0 in half a second, so at 0.25 s it is near 0.5, and 0.55 s in all is
  // past the end.
  hide.Key(engine::UiClipProperty::Scale, 0, {1, 1}).Key(engine::UiClipProperty::Scale, 0.5f, {0, 0});
  player->AddClip(hide);
  a->anim.Reset(player);
  a->hide = "PanelHide";
  engine().time().timeScale = 0;  // a paused level
  ui->ShowPage("P2");
  f2::Run(engine(), 0.25);
  EXPECT_TRUE(Shown(a));
  // The panel must stay active while the clip runs, or the closing animation would not be seen.
  EXPECT_TRUE(a->_isPlaying);
  EXPECT_NEAR(a->transform().localScale().x, 0.5f, 0.05f);
  f2::Run(engine(), 0.3);
  EXPECT_FALSE(Shown(a));
  EXPECT_FALSE(a->_isPlaying);
  // Immediate: the clip is placed at its end, the panel goes at once.
  ui->ShowPage("P1", true);
  ui->ShowPage("P2", true);
  EXPECT_FALSE(Shown(a));
}

TEST_F(PagesTest, ShowingAPanelDuringItsHideClipKeepsItShown) {
  auto* player = a->object()->AddComponent<engine::UiClipPlayer>();
  engine::UIAnimationClip hide;
  hide.name = "PanelHide";
  hide.Key(engine::UiClipProperty::Scale, 0, {1, 1}).Key(engine::UiClipProperty::Scale, 0.5f, {0, 0});
  player->AddClip(hide);
  a->anim.Reset(player);
  a->hide = "PanelHide";
  ui->ShowPage("P2");
  f2::Run(engine(), 0.2);
  ui->ShowPage("P1");  // back before the hide clip is over
  f2::Run(engine(), 0.6);
  EXPECT_TRUE(Shown(a));
  EXPECT_FALSE(a->_isPlaying);
  EXPECT_NEAR(a->transform().localScale().x, 1.f, 1e-4f);
}

TEST_F(PagesTest, OpenStoreWithoutAddressOnlyWarns) {
  ui->OpenStore();
  EXPECT_TRUE(engine::Log::Contains("Unable to open URL, invalid OS"));
  // The rate flag stays false when there is no address to open, and is set by the call that has
  // one.
  EXPECT_FALSE(GameTool::UIManager::isRate());
  ui->url = "https://example.org/store";
  ui->OpenStore();
  EXPECT_TRUE(GameTool::UIManager::isRate());
  EXPECT_TRUE(engine::Log::Contains("Open URL: https://example.org/store"));
}

TEST_F(PagesTest, ToastsFromOtherThreadsShowOnTheMainThread) {
  engine::Object* o = Make("Toasts");
  engine::Object* panel = Make("ToastPanel", &o->transform());
  auto* text = Make("Text", &panel->transform())->AddComponent<engine::Text>();
  panel->SetActive(false);
  auto* mgr = o->AddComponent<ToastMgr>();
  mgr->panel.Reset(panel);
  mgr->toastText.Reset(text);
  // One thread goes through the static Post and the other through Show on the manager; both may
  // only queue. Joining before the frame makes the total certain: 50 + 1 = 51.
  std::thread t1([] {
    for (int i = 0; i < 50; ++i) ToastMgr::Post("Out Of Coin");
  });
  std::thread t2([mgr] { mgr->Show("You Got 1 Life"); });
  t1.join();
  t2.join();
  EXPECT_TRUE(ToastMgr::ToastRecords().empty()) << "nothing is shown off the main thread";
  engine().Frame(1.f / 60.f);
  EXPECT_EQ(ToastMgr::ToastRecords().size(), 51u);
  EXPECT_EQ(ToastMgr::Pending(), 0u);
  EXPECT_EQ(f2::CountLog("toast: Out Of Coin"), 50u);
  EXPECT_TRUE(panel->activeSelf());
  // The threads may interleave in any order, so either text can be the last one shown.
  EXPECT_TRUE(text->text == "Out Of Coin" || text->text == "You Got 1 Life");
}

TEST_F(PagesTest, ToastsWithoutAManagerKeepOnlyTheLatest) {
  // The queue works without a manager and drops the oldest entries once full. With a limit of 10,
  // for example, "You Got 90 Gold" to "You Got 99 Gold" would be left, which is the 100 -
  // kMaxPending below.
  for (int i = 0; i < 100; ++i) ToastMgr::Post("You Got " + std::to_string(i) + " Gold");
  EXPECT_EQ(ToastMgr::Pending(), ToastMgr::kMaxPending);
  engine::Object* o = Make("Toasts");
  auto* text = Make("Text", &o->transform())->AddComponent<engine::Text>();
  // The manager arrives after the posts, and its first frame shows everything that waited, ending
  // with the newest.
  o->AddComponent<ToastMgr>()->toastText.Reset(text);
  engine().Frame(1.f / 60.f);
  ASSERT_EQ(ToastMgr::ToastRecords().size(), ToastMgr::kMaxPending);
  EXPECT_EQ(ToastMgr::ToastRecords().front().text, "You Got " + std::to_string(100 - ToastMgr::kMaxPending) + " Gold");
  EXPECT_EQ(text->text, "You Got 99 Gold");
}

// A component of the next scene that listens from its creation on.
class Listener : public engine::Component {
 public:
  TR_COMPONENT(Listener)
  void Awake() override { EventDispatcher::RegisterListener(EventID::UpdateData, EventCallback(this, &Listener::On)); }
  void On() {}
};

// The order must be fade, clear the listeners, load. Clearing early would cut off the old scene
// while it is still visible; clearing late would remove the listener that Next has just
// registered.
TEST_F(PagesTest, FaderEmptiesTheListenersBeforeLoading) {
  engine().scenes().RegisterBuilder("Next", [](engine::Scene& s, const engine::BuildEntry&, std::string&) {
    s.CreateObject("L")->AddComponent<Listener>();
    return true;
  });
  engine().scenes().SetBuildList({{"Main", ""}, {"Next", ""}});
  auto* old = Make("OldListener")->AddComponent<Listener>();
  (void)old;
  // Nothing in Next listens to this event, so its count shows the clearing alone: 1 during the
  // fade and 0 after it.
  EventDispatcher::RegisterListener(EventID::AddCoins, EventCallback(old, "k", [](engine::Component*, const EventParam&) {}));
  engine::Object* fo = Make("Fader");
  auto* img = Make("Image", &fo->transform())->AddComponent<engine::Image>();
  engine().BeginConstruction();  // fields set before it wakes, as a scene file does
  auto* fader = fo->AddComponent<SceneFader>();
  fader->fadeOutUIImage.Reset(img);
  // Alpha moves by 2 a second, so a full fade takes 0.5 s: 0.25 s gives 0.5, and the 0.6 s runs
  // end safely past it.
  fader->fadeSpeed = 2;
  engine().EndConstruction();
  f2::Run(engine(), 0.6);  // the fade-in on enable
  EXPECT_FALSE(img->enabled());
  fader->LoadScene("Next");
  f2::Run(engine(), 0.25);
  EXPECT_TRUE(img->enabled());
  EXPECT_NEAR(img->color.a, 0.5f, 0.05f);
  EXPECT_EQ(EventDispatcher::ListenerCount(EventID::AddCoins), 1u) << "nothing cleared before the fade ends";
  f2::Run(engine(), 0.35);
  ASSERT_EQ(engine().scenes().activeScene()->name(), "Next");
  EXPECT_EQ(EventDispatcher::ListenerCount(EventID::AddCoins), 0u);
  EXPECT_EQ(EventDispatcher::ListenerCount(EventID::UpdateData), 1u) << "only the new scene's listener remains";
}

}  // namespace
