/*
 * Moves a focus between the buttons and toggles below a page and draws a ring around the focused
 * one. Update rebuilds the control list, repairs a focus that is no longer in it, turns keys or
 * the stick into one Move, handles Submit and finally places the ring, so the ring shows the
 * result of the same frame's input. Focus keeps focused_ and the event system's selection in step.
 * SwapKey is separate and presses the Button on its own object.
 */
#include "gameplay/controls/PageFocus.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/KeyValueStore.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

using namespace engine;

namespace {
// Searches depth first, parents before children. An inactive object excludes its whole subtree,
// while a disabled or non-interactable control is left out but its children are still searched.
void Collect(Object* o, std::vector<Selectable*>& out) {
  if (!o->activeInHierarchy()) return;
  for (auto& c : o->components())
    if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->enabled() && s->IsInteractable() &&
                                                     (dynamic_cast<Button*>(s) || dynamic_cast<Toggle*>(s))) {
      out.push_back(s);
      // One entry per object is enough, because the focus is compared by object.
      break;
    }
  for (Transform* ch : o->transform().children()) Collect(ch->object(), out);
}
Vec2 Centre(Object* o) {
  auto* rt = o->GetComponent<RectTransform>();
  return rt ? rt->ScreenCenter() : Vec2{};
}
}  // namespace

void PageFocus::Visit(FieldVisitor& v) {
  v.Field("firstSelected", firstSelected);
  v.Field("priority", priority);
  v.Field("ringSprite", ringSprite);
}

std::vector<Selectable*> PageFocus::Controls() const {
  std::vector<Selectable*> out;
  for (Transform* ch : transform().children()) Collect(ch->object(), out);
  return out;
}

bool PageFocus::OnTop() const {
  // Only a strictly higher priority blocks this page; pages with equal priority do not block each
  // other.
  for (PageFocus* other : engine().FindObjectsOfType<PageFocus>())
    if (other != this && other->isActiveAndEnabled() && other->priority > priority) return false;
  return true;
}

void PageFocus::OnEnable() {
  ringShown_ = false;
  focused_.Reset(nullptr);
  enabledFrame_ = engine().time().frameCount;
}

void PageFocus::OnDisable() {
  if (Object* r = ring_.get()) r->SetActive(false);
}

void PageFocus::Focus(Object* o) {
  focused_.Reset(o);
  // The event system is optional here; without it focused_ is still recorded.
  if (auto* es = engine().FindModule<EventSystem>()) es->SetSelected(o);
}

void PageFocus::Move(int dx, int dy) {
  auto controls = Controls();
  if (controls.empty()) return;
  Object* cur = focused_.get();
  bool curOk = false;
  for (auto* s : controls) curOk |= s->object() == cur;
  // Without a valid focus the step only places one, on firstSelected if it is in the list and
  // otherwise on the first control found.
  if (!curOk) {
    Object* first = firstSelected.get();
    bool firstOk = false;
    for (auto* s : controls) firstOk |= s->object() == first;
    Focus(firstOk ? first : controls.front()->object());
    return;
  }
  // Nearest control whose centre lies in the direction, closer along it counting double off it.
  Vec2 c = Centre(cur);
  Object* best = nullptr;
  float bestScore = 1e30f;
  for (auto* s : controls) {
    if (s->object() == cur) continue;
    Vec2 d = Centre(s->object()) - c;
    d.y = -d.y;  // screen pixels have y down
    float along = d.x * dx + d.y * dy;
    // The distance across the direction of travel: for a horizontal step this is |d.y|, for a
    // vertical one |d.x|.
    float off = std::fabs(d.x * dy) + std::fabs(d.y * dx);
    // Drops controls that lie behind or level with the current one. If none remain the focus stays
    // where it is, without wrapping round.
    if (along <= 1) continue;
    // The lowest score wins. Stepping right, a control 100 along and 10 off scores 120 and beats
    // one 60 along and 50 off, which scores 160. On a tie the earlier one in the hierarchy is
    // kept.
    float score = along + 2 * off;
    if (score < bestScore) bestScore = score, best = s->object();
  }
  if (best) Focus(best);
}

void PageFocus::Update() {
  // A page opened by Enter takes the focus on its next frame, so the same press does not
  // also press the control it would focus.
  if (engine().time().frameCount == enabledFrame_) return;
  if (!OnTop()) return;
  Input& in = engine().Module<Input>();
  // A focus that no longer exists on this page moves to the first control.
  Object* cur = focused_.get();
  bool curOk = false;
  auto controls = Controls();
  for (auto* s : controls) curOk |= s->object() == cur;
  if (!curOk && !controls.empty()) {
    Object* first = firstSelected.get();
    bool firstOk = false;
    for (auto* s : controls) firstOk |= s->object() == first;
    Focus(firstOk ? first : controls.front()->object());
  }
  int dx = 0, dy = 0;
  // Later tests overwrite earlier ones, so right beats left and down beats up when both go down in
  // one frame.
  if (in.GetKeyDown("left") || in.GetKeyDown("a")) dx = -1;
  if (in.GetKeyDown("right") || in.GetKeyDown("d")) dx = 1;
  if (in.GetKeyDown("up") || in.GetKeyDown("w")) dy = 1;
  if (in.GetKeyDown("down") || in.GetKeyDown("s")) dy = -1;
  // Gamepad stick and d-pad: one step each time the stick leaves the centre.
  float ax = in.GetAxisRaw("Horizontal"), ay = in.GetAxisRaw("Vertical");
  // The axes are ignored while a direction key is held, so a key that also drives them cannot
  // cause a second step.
  bool keyHeld = in.GetKey("left") || in.GetKey("right") || in.GetKey("up") || in.GetKey("down") || in.GetKey("a") ||
                 in.GetKey("d") || in.GetKey("w") || in.GetKey("s");
  if (!keyHeld) {
    float mag = std::max(std::fabs(ax), std::fabs(ay));
    // Two thresholds stop a wavering stick from repeating: 0.7 steps once, going on to 0.5 and 0.8
    // does nothing, and only a value below 0.3 allows the next step.
    if (mag > 0.6f && stickLatch_ == 0) {
      if (std::fabs(ax) >= std::fabs(ay)) dx = ax > 0 ? 1 : -1;
      else dy = ay > 0 ? 1 : -1;
      stickLatch_ = 1;
    } else if (mag < 0.3f) {
      stickLatch_ = 0;
    }
  }
  if (dx || dy) {
    ringShown_ = true;
    Move(dx, dy);
  }
  if (in.GetButtonDown("Submit")) {
    ringShown_ = true;
    if (Object* f = focused_.get())
      if (auto* t = f->GetComponent<Toggle>(); t && t->IsInteractable()) t->SetIsOn(!t->isOn);
  }
  PlaceRing();
}

void PageFocus::PlaceRing() {
  Object* f = focused_.get();
  if (!ringShown_ || !f || !f->activeInHierarchy()) {
    if (Object* r = ring_.get()) r->SetActive(false);
    return;
  }
  // The ring is created on first need and then reused. It ignores raycasts so that it does not
  // catch pointers meant for the control under it.
  if (!ring_) {
    Object* r = engine().scenes().activeScene() ? object()->scene()->CreateObject("FocusRing", &transform()) : nullptr;
    if (!r) return;
    auto* rt = r->AddComponent<RectTransform>();
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    auto* img = r->AddComponent<Image>();
    img->sprite = ringSprite;
    img->raycastTarget = false;
    ring_.Reset(r);
  }
  Object* r = ring_.get();
  r->SetActive(true);
  r->transform().SetAsLastSibling();
  auto* frt = f->GetComponent<RectTransform>();
  auto* rrt = r->GetComponent<RectTransform>();
  Canvas* canvas = Canvas::NearestOf(object());
  if (!frt || !rrt || !canvas) return;
  float scale = canvas->scaleFactor();
  Rect sr = frt->ScreenRect();
  const float margin = 18;
  // ScreenRect is in screen pixels and the size in canvas units, hence the division. A 300 pixel
  // wide control at scale 1.5 gives 200 + 36 = 236.
  rrt->SetSize({sr.w / scale + margin * 2, sr.h / scale + margin * 2});
  rrt->SetScreenPosition(frt->ScreenCenter());
}

// Read from the store on each call, so a changed setting applies without reloading. Values other
// than 1 count as off.
bool SwapKey::Enabled() { return KeyValueStore::GetInt(kSetting, 0) == 1; }

void SwapKey::Update() {
  if (!Enabled()) return;
  Input& in = engine().Module<Input>();
  if (!in.GetKeyDown("tab") && !in.GetButtonDown("Swap")) return;
  // Pressing the Button runs the same listeners as a tap on it.
  if (auto* b = GetComponent<Button>(); b && object()->activeInHierarchy()) b->Press();
}

TWINROLL_COMPONENT(PageFocus);
TWINROLL_COMPONENT(SwapKey);
