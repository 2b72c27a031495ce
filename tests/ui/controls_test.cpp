/*
 * Drives sliders, toggles, scroll views, pagers, localized text and UI clips through the headless
 * engine and checks the state they end in. Pointer events queued on the scripted source take
 * effect at the next Frame(), so input comes first, then a frame, then the expectations. Calls
 * such as SetValue, PlaceAtEnd and an instant GoToPage are checked with no frame in between.
 * Positions are canvas units from the centre, equal to pixels at 1920x1080. ScrollTest builds on
 * ControlsTest and adds a three-page strip with helpers for dragging and waiting.
 */
#include "UiFixture.h"
#include "platform/core/Log.h"
#include "platform/ui/Localization.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiClipPlayer.h"

using namespace uitest;

namespace {

class ControlsTest : public UiTest {
 protected:
  // A 1000-unit slider centred on the canvas, its handle sliding along the whole track.
  Slider* MakeSlider() {
    // The track covers canvas x from -500 to 500, so a 0..1 slider reads a press at x as (x + 500)
    // / 1000.
    Image* track = Box("Slider", nullptr, {0, 0}, {1000, 40});
    auto* slider = track->object()->AddComponent<Slider>();
    // Stretched anchors with zero size give the area exactly the track's rectangle, so handle
    // travel equals track width.
    auto* area = Rt("HandleArea", track->object(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* handle = Rt("Handle", area->object(), {0, 0}, {0, 1}, {0, 0}, {40, 0});
    handle->object()->AddComponent<Image>();
    // The fill has no width of its own; what it shows comes entirely from how far apart its
    // anchors are.
    auto* fill = Rt("Fill", track->object(), {0, 0}, {0, 1}, {0, 0}, {0, 0});
    slider->handleRect.Reset(handle);
    slider->fillRect.Reset(fill);
    return slider;
  }
};

TEST_F(ControlsTest, SliderFollowsPressAndDrag) {
  Slider* s = MakeSlider();
  std::vector<float> seen;
  s->onValueChanged.push_back([&](float v) { seen.push_back(v); });
  Frame();
  // Press on the track at 25%: the value jumps there.
  src.PointerDown(0, Px(-250, 0));
  // (-250 + 500) / 1000 = 0.25. The press alone sets the value; no drag is needed.
  Frame();
  EXPECT_NEAR(s->value(), 0.25f, 1e-4f);
  // Drag to 75%, then far beyond the end (clamped).
  src.PointerMove(0, Px(250, 10));
  Frame();
  EXPECT_NEAR(s->value(), 0.75f, 1e-4f);
  // Move and release are handled in the same frame. The raw position would be (900 + 500) / 1000 =
  // 1.4, which is cut to 1.
  src.PointerMove(0, Px(900, 0));
  src.PointerUp(0, Px(900, 0));
  Frame();
  EXPECT_FLOAT_EQ(s->value(), 1.f);
  // One call per change: 0.25, 0.75 and 1. The release at the same spot adds none.
  EXPECT_EQ(seen.size(), 3u);
  // The fill spans to the value and the handle sits on it.
  s->SetValue(0.4f);
  EXPECT_FLOAT_EQ(s->fillRect->anchorMax.x, 0.4f);
  Rect h = s->handleRect->ScreenRect();
  // The track's left edge is at pixel 960 - 500 = 460, and 0.4 of 1000 units adds 400, so the
  // handle's centre belongs at 860. No frame runs after SetValue: it moves both rectangles itself.
  EXPECT_NEAR(h.x + h.w / 2, 960 - 500 + 400, 1e-3f);
}

TEST_F(ControlsTest, GrabbingTheHandleKeepsItsOffsetAndWholeNumbersRound) {
  Slider* s = MakeSlider();
  s->minValue = 0;
  s->maxValue = 10;
  s->wholeNumbers = true;
  // Set after the range, because a new slider runs from 0 to 1. Halfway along 0..10 puts the
  // handle at the canvas centre.
  s->SetValue(5, false);
  Frame();
  // The handle's centre is at x=0; grab it 15 units right of its centre.
  src.PointerDown(0, Px(15, 0));
  // The handle is 40 wide, so x = 15 lies inside its -20..20 and counts as a grab, not as a press
  // on the track.
  Frame();
  EXPECT_FLOAT_EQ(s->value(), 5.f);  // no jump
  // Ten steps over 1000 units make one step 100 units. Measured from the grab point, 130 units
  // give 6.3, which rounds to 6; the later 170 give 6.7, which rounds to 7.
  src.PointerMove(0, Px(15 + 130, 0));  // +1.3 steps
  Frame();
  EXPECT_FLOAT_EQ(s->value(), 6.f);
  src.PointerMove(0, Px(15 + 170, 0));  // +1.7 steps
  Frame();
  EXPECT_FLOAT_EQ(s->value(), 7.f);
  src.PointerUp(0, Px(15 + 170, 0));
  Frame();
}

TEST_F(ControlsTest, ToggleFlipsOnClickAndShowsItsGraphic) {
  Image* box = Box("Toggle", nullptr, {0, 0}, {80, 80});
  auto* toggle = box->object()->AddComponent<Toggle>();
  Image* check = Box("Check", box->object(), {0, 0}, {60, 60});
  // The check lies over the middle of the box. With its raycasts off, the tap lands on the
  // toggle's own image.
  check->raycastTarget = false;
  toggle->graphic.Reset(check);
  std::vector<bool> seen;
  toggle->onValueChanged.push_back([&](bool on) { seen.push_back(on); });
  Frame();
  // The toggle starts off, and its graphic's enabled flag follows that before anything is tapped.
  EXPECT_FALSE(check->enabled());
  events->Tap(box->object());
  EXPECT_TRUE(toggle->isOn);
  EXPECT_TRUE(check->enabled());
  events->Tap(box->object());
  EXPECT_FALSE(toggle->isOn);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  // With false as the second argument the state and the graphic still change, but listeners are
  // not called, so the count stays at two.
  toggle->SetIsOn(true, false);
  EXPECT_TRUE(check->enabled());
  EXPECT_EQ(seen.size(), 2u);
}

// Scroll tests call Build first, since the pointers below are null until then. The content's
// anchored x is the main measure: 0 shows the first page, -600 the second and -1200 the last.
class ScrollTest : public ControlsTest {
 protected:
  // A 600x400 viewport with a 1800-wide content of three 600-wide pages.
  void Build(MovementType type) {
    view = Box("View", nullptr, {0, 0}, {600, 400});
    scroll = view->object()->AddComponent<ScrollRect>();
    // Anchor and pivot both sit at the left edge, so the anchored x is the distance from the
    // viewport's left edge to the content's. The lowest value that leaves no gap is 600 - 1800 =
    // -1200.
    content = Rt("Content", view->object(), {0, 0.5f}, {0, 0.5f}, {0, 0}, {1800, 400}, {0, 0.5f});
    for (int i = 0; i < 3; ++i) {
      // Page centres lie 300, 900 and 1500 units from the content's left edge, so the pages touch
      // without gaps.
      auto* page = Rt("Page", content->object(), {0, 0}, {0, 1}, {300.f + 600.f * i, 0}, {600, 0});
      page->object()->AddComponent<Image>();
    }
    scroll->content.Reset(content);
    scroll->vertical = false;
    scroll->movementType = type;
    Frame();
  }
  // Uses one frame for the press, one per step and one for the release, so `steps` sets the speed
  // as well as the smoothness. The release repeats the last position and adds no travel.
  void Drag(float fromX, float toX, int steps = 4) {
    src.PointerDown(0, Px(fromX, 0));
    Frame();
    for (int i = 1; i <= steps; ++i) {
      src.PointerMove(0, Px(fromX + (toX - fromX) * i / steps, 0));
      Frame();
    }
    src.PointerUp(0, Px(toX, 0));
    Frame();
  }
  // The default 180 frames of 1/60 s give inertia and snapping three seconds to finish.
  void Settle(int frames = 180) {
    for (int i = 0; i < frames; ++i) Frame();
  }
  Image* view = nullptr;
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
};

TEST_F(ScrollTest, ClampedContentNeverLeavesTheViewport) {
  Build(MovementType::Clamped);
  Drag(0, 250);  // towards the start: already there
  EXPECT_NEAR(content->anchoredPosition().x, 0, 1e-3f);
  // Without inertia the content stays where the finger left it, so exact positions can be checked.
  scroll->inertia = false;
  Drag(200, -200);
  EXPECT_NEAR(content->anchoredPosition().x, -400, 1e-3f);
  // A move of -1700 from -400 would reach -2100; the clamp stops it at -1200, where the normalized
  // position is 1.
  Drag(200, -1500);
  EXPECT_NEAR(content->anchoredPosition().x, -1200, 1e-3f);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1.f, 1e-4f);
}

TEST_F(ScrollTest, ElasticEdgeStretchesThenPullsBack) {
  Build(MovementType::Elastic);
  src.PointerDown(0, Px(0, 0));
  Frame();
  src.PointerMove(0, Px(100, 0));
  // Two moves in one frame: the first is far enough to begin a drag and the second stretches the
  // content further.
  src.PointerMove(0, Px(300, 0));
  Frame();
  float stretched = content->anchoredPosition().x;
  EXPECT_GT(stretched, 0.f);
  EXPECT_LT(stretched, 300.f);  // follows less than the finger
  src.PointerUp(0, Px(300, 0));
  Frame();
  Settle(60);
  EXPECT_NEAR(content->anchoredPosition().x, 0, 0.5f);
}

TEST_F(ScrollTest, InertiaCarriesTheContentAfterAFling) {
  Build(MovementType::Clamped);
  Drag(200, -100, 3);
  float released = content->anchoredPosition().x;
  Settle(30);
  // The finger is already up, so any further travel to the left comes from inertia alone. The next
  // check keeps it within the clamp.
  EXPECT_LT(content->anchoredPosition().x, released - 1.f);
  EXPECT_GE(content->anchoredPosition().x, -1200.f);
}

TEST_F(ScrollTest, PagerSnapsToTheNearestPageAfterADrag) {
  Build(MovementType::Elastic);
  auto* pager = view->object()->AddComponent<PageSnapper>();
  std::vector<int> pages;
  pager->onPageChanged.push_back([&](int p) { pages.push_back(p); });
  pager->fastSwipeTime = 0;  // slow drags only
  Frame();
  EXPECT_EQ(pager->pageCount(), 3);
  EXPECT_EQ(pager->currentPage(), 0);
  // The content is left at -380, which is 220 from page 1 but 380 from page 0, so it snaps
  // forward.
  Drag(200, -180, 6);  // 380 units: past half a page
  Settle();
  EXPECT_EQ(pager->currentPage(), 1);
  EXPECT_NEAR(content->anchoredPosition().x, -600, 0.5f);
  // From -600 the content moves to -400: 200 from page 1 and 400 from page 0, so it returns.
  Drag(0, 200, 6);  // 200 units back: not enough
  Settle();
  EXPECT_EQ(pager->currentPage(), 1);
  EXPECT_NEAR(content->anchoredPosition().x, -600, 0.5f);
  pager->GoToPage(7);  // clamped to the last
  Settle();
  EXPECT_EQ(pager->currentPage(), 2);
  EXPECT_NEAR(content->anchoredPosition().x, -1200, 0.5f);
  // The second argument skips the animation, so the position is checked without settling.
  pager->GoToPage(0, true);
  EXPECT_NEAR(content->anchoredPosition().x, 0, 1e-3f);
  // Only real page changes are reported. The drag that fell back to page 1 adds no entry, while
  // the instant jump to page 0 does.
  EXPECT_EQ(pages, (std::vector<int>{1, 2, 0}));
}

TEST_F(ScrollTest, QuickSwipeFlipsOnePageAndWorksWhilePaused) {
  Build(MovementType::Elastic);
  auto* pager = view->object()->AddComponent<PageSnapper>();
  // With game time stopped, the snap can only finish if it runs on unscaled time.
  engine.time().timeScale = 0;
  Frame();
  // 150 units are less than half of a 600-unit page, so distance alone would return to page 0; the
  // speed of the swipe is what turns the page.
  Drag(100, -50, 2);  // 150 px in three frames
  Settle();
  EXPECT_EQ(pager->currentPage(), 1);
  EXPECT_NEAR(content->anchoredPosition().x, -600, 0.5f);
}

TEST_F(ScrollTest, ButtonsOnPagesClickOnTapButNotOnDragAndAreMaskedOffPage) {
  Build(MovementType::Elastic);
  view->object()->AddComponent<PageSnapper>();
  view->object()->AddComponent<RectMask2D>();
  Image* btnImg = Box("Level1", content->transform().GetChild(0)->object(), {0, 0}, {200, 200});
  auto* button = btnImg->object()->AddComponent<Button>();
  int clicks = 0;
  button->AddListener([&] { ++clicks; });
  Frame();
  events->Tap(btnImg->object());
  EXPECT_EQ(clicks, 1);
  Drag(0, -300, 4);  // starts on the button
  EXPECT_EQ(clicks, 1);
  Settle();
  EXPECT_NEAR(content->anchoredPosition().x, -600, 0.5f);
  // Page 0 is now outside the viewport: its button no longer takes taps.
  events->Tap(btnImg->object());
  // The button's centre is now at canvas x = -600, pixel 360. That is still on the screen but left
  // of the viewport's edge at pixel 660, so the RectMask2D is what keeps the tap out.
  EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, LocalizationLooksUpTermsAndFallsBack) {
  // "DAY " is left out of the French table on purpose, to exercise the fallback. Its trailing
  // space is part of the key.
  ASSERT_TRUE(Localization::LoadJson(R"({"en": {"Collect": "Collect", "DAY ": "DAY "}, "fr": {"Collect": "Récupérer"}})"));
  EXPECT_EQ(Localize("Collect"), "Collect");
  Localization::SetLanguage("fr");
  EXPECT_EQ(Localize("Collect"), "Récupérer");
  EXPECT_EQ(Localize("DAY "), "DAY ");  // from English
  Log::Clear();
  EXPECT_EQ(Localize("NoSuchTerm"), "NoSuchTerm");
  // An unknown term returns itself on every lookup but is logged just once, hence the repeated
  // call and the single line expected below.
  EXPECT_EQ(Localize("NoSuchTerm"), "NoSuchTerm");
  int lines = 0;
  for (auto& l : Log::Lines())
    if (l.text.find("NoSuchTerm") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
  // A text with a term shows the translation.
  auto* rt = Rt("Label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 60});
  auto* label = rt->object()->AddComponent<Text>();
  label->text = "ignored";
  label->term = "Collect";
  EXPECT_EQ(label->displayedText(), "Récupérer");
  Localization::SetLanguage("en");
  // The label was not touched after the language switch, so the term is looked up when the text is
  // asked for, not when it is assigned.
  EXPECT_EQ(label->displayedText(), "Collect");
  // The shipped table loads.
  ASSERT_TRUE(Localization::Load(Localization::DefaultPath()));
  EXPECT_TRUE(Localization::Has("Collected"));
}

TEST_F(ControlsTest, ClipPlayerRunsOnRealTimeWhileTheGameIsFrozen) {
  auto* panel = Rt("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -1000}, {800, 600});
  auto* player = panel->object()->AddComponent<UiClipPlayer>();
  UIAnimationClip show;
  show.name = "Show";
  show.Key(UiClipProperty::AnchoredPosition, 0, {0, -1000}).Key(UiClipProperty::AnchoredPosition, 0.5f, {0, 0});
  show.Key(UiClipProperty::Scale, 0, {0.5f, 0.5f}).Key(UiClipProperty::Scale, 0.5f, {1, 1});
  // Alpha is full at 0.25 s, half the clip's length, so the tracks reach their last keys at
  // different times.
  show.Alpha(0, 0).Alpha(0.25f, 1);
  player->AddClip(show);
  std::vector<std::string> done;
  player->onComplete.push_back([&](const std::string& n) { done.push_back(n); });
  engine.time().timeScale = 0;
  Frame(0.1f);
  ASSERT_TRUE(player->Play("Show"));
  // A failed Play returns false and leaves the running clip alone, as the next check shows.
  EXPECT_FALSE(player->Play("Missing"));
  EXPECT_TRUE(player->isPlaying());
  Frame(0.125f);
  // 0.125 s is a quarter of the 0.5 s move: -1000 + 0.25 * 1000 = -750. It is half of the alpha
  // track, so alpha is 0.5.
  EXPECT_NEAR(panel->anchoredPosition().y, -750, 1e-3f);
  // The test adds no CanvasGroup, so the player has to supply one for the alpha track.
  EXPECT_NEAR(panel->object()->GetComponent<CanvasGroup>()->alpha, 0.5f, 1e-4f);
  Frame(0.125f);
  EXPECT_NEAR(panel->transform().localScale().x, 0.75f, 1e-4f);
  // Three more frames bring the time to 0.625 s, past the end at 0.5. The panel must rest exactly
  // on the last key, with one completion call.
  for (int i = 0; i < 3; ++i) Frame(0.125f);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(panel->anchoredPosition(), (Vec2{0, 0}));
  EXPECT_EQ(done, (std::vector<std::string>{"Show"}));
  // Placing at the end needs no frames and calls nothing.
  panel->SetAnchoredPosition({0, -1000});
  player->PlaceAtEnd("Show");
  EXPECT_EQ(panel->anchoredPosition(), (Vec2{0, 0}));
  EXPECT_EQ(done.size(), 1u);
}

}  // namespace
