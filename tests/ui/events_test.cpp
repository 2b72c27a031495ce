/*
 * Checks how pointer input finds its target and what that target receives: raycast order and
 * filters, clicks, drags, several fingers and the world fallback. Most tests queue events on the
 * scripted source and run a frame, which handles all queued events in order; raycast tests ask the
 * EventSystem directly. Probe and HoldButton are small handlers that turn delivered events into
 * something to compare. Buttons are judged by their click counts, pressed state and look. Counters
 * run on through a test, so an unchanged number means that no further click happened.
 */
#include "UiFixture.h"
#include "platform/ui/Selectable.h"

using namespace uitest;

namespace {

// Records the pointer events that reach its object.
struct Probe : Component, PointerHandler {
  // Kept in order of arrival, so tests can check the sequence as well as the events themselves.
  std::vector<std::string> got;
  void OnPointerDown(const PointerEvent&) override { got.push_back("down"); }
  void OnPointerUp(const PointerEvent&) override { got.push_back("up"); }
  void OnPointerClick(const PointerEvent&) override { got.push_back("click"); }
  void OnBeginDrag(const PointerEvent&) override { got.push_back("begin"); }
  void OnDrag(const PointerEvent&) override { got.push_back("drag"); }
  void OnEndDrag(const PointerEvent&) override { got.push_back("end"); }
};

TEST_F(UiTest, TopmostGraphicWinsAndFiltersApply) {
  Image* back = Box("back", nullptr, {0, 0}, {400, 400});
  Image* front = Box("front", nullptr, {0, 0}, {200, 200});
  Vec2 centre = Px(0, 0);
  EXPECT_EQ(events->RaycastTop(centre), front);  // later sibling is on top
  // x = 150 is beyond the front image's half-width of 100 but within the back one's 200; x = 300
  // misses both.
  EXPECT_EQ(events->RaycastTop(Px(150, 0)), back);
  EXPECT_EQ(events->RaycastTop(Px(300, 0)), nullptr);

  // Each filter is switched off, checked and restored before the next, so every check depends on
  // one filter alone.
  front->raycastTarget = false;
  EXPECT_EQ(events->RaycastTop(centre), back);
  front->raycastTarget = true;

  auto* group = front->object()->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  EXPECT_EQ(events->RaycastTop(centre), back);
  group->blocksRaycasts = true;

  front->object()->SetActive(false);
  EXPECT_EQ(events->RaycastTop(centre), back);
  front->object()->SetActive(true);
  front->SetEnabled(false);
  EXPECT_EQ(events->RaycastTop(centre), back);
  front->SetEnabled(true);

  // A parent's group stops raycasts of the whole subtree.
  Image* child = Box("child", back->object(), {0, 0}, {50, 50});
  // The group is on the parent, yet the child drawn over it is blocked as well.
  back->object()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  // The front image has to be out of the way, or it would be hit and hide the result for the
  // subtree.
  front->object()->SetActive(false);
  EXPECT_EQ(events->RaycastTop(centre), nullptr);
  (void)child;
}

TEST_F(UiTest, CanvasOrderBeatsHierarchyAndNestedCanvasesCanOverride) {
  Object* other = scene->CreateObject("Overlay");
  auto* overlay = other->AddComponent<Canvas>();
  overlay->sortingOrder = 5;
  Image* onOverlay = Box("onOverlay", other, {0, 0}, {100, 100});
  Image* onBase = Box("onBase", nullptr, {0, 0}, {100, 100});  // created later, lower canvas
  EXPECT_EQ(events->RaycastTop(Px(0, 0)), onOverlay);

  // A nested canvas overriding the order lifts its subtree above the overlay.
  auto* lifted = Rt("lifted", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
  auto* nested = lifted->object()->AddComponent<Canvas>();
  Image* top = lifted->object()->AddComponent<Image>();
  // Without overrideSorting the nested canvas does not rise above the overlay's order of 5.
  // Setting the flag and order 10 then puts it on top.
  EXPECT_EQ(events->RaycastTop(Px(0, 0)), onOverlay);
  nested->overrideSorting = true;
  nested->sortingOrder = 10;
  EXPECT_EQ(events->RaycastTop(Px(0, 0)), top);
  (void)onBase;
}

TEST_F(UiTest, ClickBubblesFromALabelToItsButton) {
  Image* bg = Box("Play", nullptr, {0, 0}, {300, 120});
  auto* button = bg->object()->AddComponent<Button>();
  int clicks = 0;
  button->AddListener([&] { ++clicks; });
  // The label is stretched over the whole button, so a press on the button hits the text first.
  auto* labelRt = Rt("Label", bg->object(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* label = labelRt->object()->AddComponent<Text>();
  label->text = "PLAY";
  ASSERT_EQ(events->RaycastTop(Px(0, 0)), label);
  src.PointerDown(0, Px(10, 10));
  Frame();
  EXPECT_TRUE(button->isPressed());
  // The selection goes to the object with the Button, not to the label that was hit.
  EXPECT_EQ(events->selected(), bg->object());
  src.PointerUp(0, Px(20, 5));
  Frame();
  // The release is at a different point from the press, but on the same button, so it still
  // clicks.
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->isPressed());
}

TEST_F(UiTest, ClickNeedsDownAndUpOnTheSameInteractableButton) {
  Image* a = Box("A", nullptr, {-300, 0}, {200, 100});
  Image* b = Box("B", nullptr, {300, 0}, {200, 100});
  auto* ba = a->object()->AddComponent<Button>();
  auto* bb = b->object()->AddComponent<Button>();
  int ca = 0, cb = 0;
  ba->AddListener([&] { ++ca; });
  bb->AddListener([&] { ++cb; });

  // Down on A, up on B: nobody clicks.
  src.PointerDown(0, Px(-300, 0));
  // Down and up may share a frame; both are still handled, each at its own position.
  src.PointerUp(0, Px(300, 0));
  Frame();
  EXPECT_EQ(ca + cb, 0);
  // Down on A, slide off and back, up on A: a click.
  src.PointerDown(0, Px(-300, 0));
  src.PointerMove(0, Px(-290, 0));
  src.PointerUp(0, Px(-305, 5));
  Frame();
  EXPECT_EQ(ca, 1);
  // Up on empty space: no click.
  src.PointerDown(0, Px(-300, 0));
  src.PointerUp(0, Px(0, 300));
  Frame();
  EXPECT_EQ(ca, 1);
  // Not interactable, directly or through a group.
  ba->interactable = false;
  src.PointerDown(0, Px(-300, 0));
  src.PointerUp(0, Px(-300, 0));
  Frame();
  EXPECT_EQ(ca, 1);
  ba->interactable = true;
  // The group is on the canvas object, so it disables the button while the button's own flag stays
  // true.
  canvasObj->AddComponent<CanvasGroup>()->interactable = false;
  events->Tap(a->object());
  EXPECT_EQ(ca, 1);
  // Pressing from code obeys the group too, not just pointer input.
  ba->Press();
  EXPECT_EQ(ca, 1);
}

TEST_F(UiTest, PressedButtonTintsOrShrinksWhileHeld) {
  Image* img = Box("Btn", nullptr, {0, 0}, {200, 100});
  auto* button = img->object()->AddComponent<Button>();
  src.PointerDown(0, Px(0, 0));
  Frame();
  // The press is shown through the tint, which stays separate from the image's own colour;
  // drawColor, checked next, is the result that gets drawn.
  EXPECT_EQ(img->tint(), button->pressedColor);
  EXPECT_LT(img->drawColor().r, 1.f);
  src.PointerUp(0, Px(0, 0));
  Frame();
  EXPECT_EQ(img->tint(), Color::White());

  button->transition = SelectableTransition::Scale;
  // A scale other than 1 shows that the shrink is relative: 2 * 0.95 = 1.9. The release must bring
  // back 2, not 1.
  img->transform().SetLocalScale(2.f);
  src.PointerDown(0, Px(0, 0));
  Frame();
  EXPECT_NEAR(img->transform().localScale().x, 1.9f, 1e-5f);
  src.PointerUp(0, Px(0, 0));
  Frame();
  EXPECT_NEAR(img->transform().localScale().x, 2.f, 1e-5f);

  button->transition = SelectableTransition::ColorTint;
  button->interactable = false;
  // No pointer event is queued here; a plain frame is enough for the button to take on its
  // disabled look.
  Frame();
  EXPECT_EQ(img->tint(), button->disabledColor);
}

// An on-screen control that holds a virtual button while pressed.
struct HoldButton : Component, PointerHandler {
  std::string name;
  // Must be set before the first press, since both handlers use it without a check.
  Input* in = nullptr;
  void OnPointerDown(const PointerEvent&) override { in->SetVirtualButton(name, true); }
  void OnPointerUp(const PointerEvent&) override { in->SetVirtualButton(name, false); }
};

TEST_F(UiTest, TwoFingersHoldTwoControlsAtOnce) {
  Image* left = Box("Left", nullptr, {-700, -300}, {200, 200});
  Image* jump = Box("Jump", nullptr, {700, -300}, {200, 200});
  auto* hl = left->object()->AddComponent<HoldButton>();
  auto* hj = jump->object()->AddComponent<HoldButton>();
  hl->name = "Left";
  hj->name = "Jump";
  hl->in = hj->in = &input;
  // The first argument is the finger's id. Finger 0 stays down while finger 1 presses and
  // releases.
  src.PointerDown(0, Px(-700, -300));
  Frame();
  src.PointerDown(1, Px(700, -300));
  Frame();
  EXPECT_TRUE(input.GetButton("Left"));
  EXPECT_TRUE(input.GetButton("Jump"));
  // The down edge is visible in the same frame as the press, because the handler has already set
  // the virtual button by the time Frame() returns.
  EXPECT_TRUE(input.GetButtonDown("Jump"));
  // The first finger moving does not disturb the second.
  src.PointerMove(0, Px(-690, -290));
  src.PointerUp(1, Px(700, -300));
  // One frame carries a move of finger 0 and the release of finger 1, and each must reach its own
  // control.
  Frame();
  EXPECT_TRUE(input.GetButton("Left"));
  EXPECT_FALSE(input.GetButton("Jump"));
  EXPECT_TRUE(input.GetButtonUp("Jump"));
  src.PointerUp(0, Px(-690, -290));
  Frame();
  EXPECT_FALSE(input.GetButton("Left"));
}

TEST_F(UiTest, DragBeginsPastTheThresholdAndStealsThePress) {
  auto* areaImg = Box("Area", nullptr, {0, 0}, {800, 400});
  Image* btnImg = Box("Btn", areaImg->object(), {0, 0}, {200, 100});
  auto* button = btnImg->object()->AddComponent<Button>();
  int clicks = 0;
  button->AddListener([&] { ++clicks; });
  // Only drags go to the area; the button has no drag handling.
  struct DragOnly : Probe {
    // The mask tells the event system which events this object takes. Leaving out down, up and
    // click means the area takes part only once a drag begins.
    unsigned HandledPointerEvents() const override {
      return PointerBit(PointerEventType::BeginDrag) | PointerBit(PointerEventType::Drag) | PointerBit(PointerEventType::EndDrag);
    }
  };
  auto* drag = areaImg->object()->AddComponent<DragOnly>();
  src.PointerDown(0, Px(0, 0));
  src.PointerMove(0, Px(5, 0));  // under the threshold
  // Five pixels do not start a drag, so the button keeps its press and the area has heard nothing.
  Frame();
  EXPECT_TRUE(drag->got.empty());
  EXPECT_TRUE(button->isPressed());
  src.PointerMove(0, Px(40, 0));
  src.PointerUp(0, Px(0, 0));
  Frame();
  // The single 40-pixel move yields both "begin" and "drag"; the release ends the drag without
  // another "drag".
  EXPECT_EQ(drag->got, (std::vector<std::string>{"begin", "drag", "end"}));
  // The finger comes up over the button again, yet there is no click: the press was lost when the
  // drag began.
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->isPressed());
}

TEST_F(UiTest, MissesGoToTheWorldHandler) {
  Box("Panel", nullptr, {0, 0}, {200, 200});
  std::vector<PointerEventType> world;
  // Captured by reference, so the test can change the handler's answer halfway through.
  bool claim = true;
  events->SetWorldPointerHandler([&](const PointerEvent&, PointerEventType t) {
    world.push_back(t);
    // The answer to Down decides who owns the pointer: true keeps its later events coming here,
    // false ends the matter.
    return claim;
  });
  src.PointerDown(0, Px(0, 0));  // on the panel: UI only
  src.PointerUp(0, Px(0, 0));
  Frame();
  EXPECT_TRUE(world.empty());
  src.PointerDown(0, Px(600, 0));
  src.PointerMove(0, Px(0, 0));  // a claimed pointer stays with the world even over UI
  src.PointerUp(0, Px(0, 0));
  Frame();
  // The world handler sees the move of a claimed pointer as Drag.
  EXPECT_EQ(world, (std::vector<PointerEventType>{PointerEventType::Down, PointerEventType::Drag, PointerEventType::Up}));
  world.clear();
  claim = false;
  src.PointerDown(0, Px(600, 0));
  src.PointerUp(0, Px(600, 0));
  Frame();
  // The unclaimed press is offered once, and its release is not reported.
  EXPECT_EQ(world, (std::vector<PointerEventType>{PointerEventType::Down}));
}

TEST_F(UiTest, DestroyedPressTargetIsDropped) {
  Image* img = Box("Btn", nullptr, {0, 0}, {200, 100});
  auto* probe = img->object()->AddComponent<Probe>();
  (void)probe;
  src.PointerDown(0, Px(0, 0));
  Frame();
  Object::Destroy(img->object());
  // Destruction is carried out during this frame, while finger 0 is still down on the object.
  Frame();
  src.PointerUp(0, Px(0, 0));
  Frame();  // must not touch the deleted object
  // Once the finger is up, no event record remains for it, so nothing can lead back to the
  // destroyed object.
  EXPECT_EQ(events->GetPointerEvent(0), nullptr);
  // The next press works normally.
  Image* again = Box("Again", nullptr, {0, 0}, {200, 100});
  auto* p2 = again->object()->AddComponent<Probe>();
  src.PointerDown(0, Px(0, 0));
  src.PointerUp(0, Px(0, 0));
  Frame();
  // "up" arrives before "click", and no trace of the earlier press on the destroyed button shows.
  EXPECT_EQ(p2->got, (std::vector<std::string>{"down", "up", "click"}));
}

}  // namespace
