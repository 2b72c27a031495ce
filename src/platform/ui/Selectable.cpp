/*
 * Turns pointer events into press state, visuals and value changes for the on-screen controls.
 * Pointer down and up keep a set of pointer ids; ApplyVisual reads it together with the
 * interactable state and writes tint and scale. It also runs on every Update, so a lock set by a
 * CanvasGroup above shows without a pointer event. Toggle and Slider route value changes through
 * one setter each, which stores the value and redraws before it calls a copy of the listener list.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/data/ComponentRegistry.h"

namespace engine {

// ---------------------------------------------------------------- Selectable

void Selectable::Visit(FieldVisitor& v) {
  v.Field("interactable", interactable);
  v.Enum("transition", transition);
  v.Field("targetGraphic", targetGraphic);
  v.Field("pressedColor", pressedColor);
  v.Field("disabledColor", disabledColor);
  v.Field("pressedScale", pressedScale);
}

void Selectable::Awake() {
  // A graphic that was already assigned wins; the lookup only fills an empty reference.
  if (!targetGraphic) targetGraphic.Reset(GetComponent<Graphic>());
}

unsigned Selectable::HandledPointerEvents() const {
  return PointerBit(PointerEventType::Down) | PointerBit(PointerEventType::Up) | PointerBit(PointerEventType::Click) |
         PointerBit(PointerEventType::Enter) | PointerBit(PointerEventType::Exit);
}

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::InteractableAt(object()); }

void Selectable::Update() { ApplyVisual(); }

void Selectable::OnDisable() {
  // With no pointer left, ApplyVisual cannot see the control as down, so it also undoes a pressed
  // scale.
  pressed_.clear();
  ApplyVisual();
  // Comes after ApplyVisual, which may just have written disabledColor; the graphic is left with a
  // neutral tint.
  if (Graphic* g = targetGraphic.get()) g->SetTint(Color::White());
}

void Selectable::OnPointerDown(const PointerEvent& e) {
  if (!IsInteractable()) return;
  // Ids are kept, not a flag: with pointers 0 and 1 down, lifting 0 leaves {1} and the control
  // stays pressed.
  pressed_.insert(e.pointerId);
  ApplyVisual();
}

void Selectable::OnPointerUp(const PointerEvent& e) {
  // Erases even when the control is locked by now; an id that was never recorded is simply not
  // found.
  pressed_.erase(e.pointerId);
  ApplyVisual();
}

void Selectable::ApplyVisual() {
  bool usable = IsInteractable() && isActiveAndEnabled();
  // Forgets held pointers as soon as the control is locked, so unlocking it under a resting finger
  // does not bring the pressed look back.
  if (!usable) pressed_.clear();
  bool down = usable && isPressed();
  Graphic* g = targetGraphic.get();
  if (g) {
    Color tint = Color::White();
    // Modes other than ColorTint still write white, which removes a tint left over from an earlier
    // mode.
    if (transition == SelectableTransition::ColorTint) tint = !usable ? disabledColor : down ? pressedColor : Color::White();
    g->SetTint(tint);
  }
  bool wantScaled = transition == SelectableTransition::Scale && down;
  // scaled_ makes the shrink happen once per press. Without it every Update would multiply again:
  // 1, 0.95, 0.9025 and so on. The scale captured here is what release writes back.
  if (wantScaled && !scaled_) {
    baseScale_ = transform().localScale();
    transform().SetLocalScale(baseScale_ * pressedScale);
    scaled_ = true;
  } else if (!wantScaled && scaled_) {
    transform().SetLocalScale(baseScale_);
    scaled_ = false;
  }
}

// ---------------------------------------------------------------- Button

void Button::Press() {
  // Checked here and not only in the click handler, because code and the Submit path call Press
  // directly.
  if (!IsInteractable() || !isActiveAndEnabled()) return;
  auto handlers = onClick;  // a handler may change the list
  for (auto& f : handlers)
    if (f) f();
}

void Button::OnPointerClick(const PointerEvent&) { Press(); }

void Button::Update() {
  // This override replaces the base Update, so the per-frame visual refresh has to be called
  // explicitly.
  Selectable::Update();
  auto* es = engine().FindModule<EventSystem>();
  auto* in = engine().FindModule<Input>();
  if (es && in && es->selected() == object() && in->GetButtonDown("Submit")) Press();
}

// ---------------------------------------------------------------- Toggle

void Toggle::Visit(FieldVisitor& v) {
  Selectable::Visit(v);
  v.Field("isOn", isOn);
  v.Field("graphic", graphic);
}

// SetIsOn returns early on an equal value, so the initial state needs its own push to the graphic.
void Toggle::Start() { ShowGraphic(); }

void Toggle::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::SetIsOn(bool on, bool notify) {
  // Setting the current value again neither redraws nor notifies, which also ends a loop of
  // listeners that set each other to the same state.
  if (on == isOn) return;
  isOn = on;
  ShowGraphic();
  if (!notify) return;
  auto handlers = onValueChanged;
  for (auto& f : handlers)
    if (f) f(isOn);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.get()) g->SetEnabled(isOn);
}

// ---------------------------------------------------------------- Slider

void Slider::Visit(FieldVisitor& v) {
  Selectable::Visit(v);
  v.Field("minValue", minValue);
  v.Field("maxValue", maxValue);
  v.Field("wholeNumbers", wholeNumbers);
  v.Enum("direction", direction);
  v.Field("fillRect", fillRect);
  v.Field("handleRect", handleRect);
  v.Field("fillImage", fillImage);
  // The value passes through a local copy so that a loaded number is clamped and rounded by
  // SetValue. The range and wholeNumbers must be visited before it, and loading does not notify
  // listeners.
  float val = value_;
  v.Field("value", val);
  if (val != value_) SetValue(val, false);
}

void Slider::Start() {
  // Brings a value that was never loaded into range: with limits 1 and 5, the initial 0 becomes 1.
  SetValue(value_, false);
  UpdateVisuals();
}

unsigned Slider::HandledPointerEvents() const {
  return Selectable::HandledPointerEvents() | PointerBit(PointerEventType::BeginDrag) | PointerBit(PointerEventType::Drag) |
         PointerBit(PointerEventType::EndDrag);
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero. A reversed one works: from 10 to 0, value 2.5 gives -7.5
  // / -10 = 0.75.
  if (maxValue == minValue) return 0.f;
  return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t, bool notify) { SetValue(Lerp(minValue, maxValue, Clamp01(t)), notify); }

void Slider::SetValue(float v, bool notify) {
  // The limits are sorted because minValue may be the larger one.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = Clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  // Compared after rounding, so with wholeNumbers a drag from 2.1 to 2.3 stays at 2 and does not
  // notify. The visuals are refreshed regardless, as the range or direction may have changed.
  bool changed = v != value_;
  value_ = v;
  UpdateVisuals();
  if (!changed || !notify) return;
  auto handlers = onValueChanged;
  for (auto& f : handlers)
    if (f) f(value_);
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  int axis = Horizontal() ? 0 : 1;
  auto set = [axis](Vec2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
  if (RectTransform* f = fillRect.get()) {
    // Only the driven axis is written. At t = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when
    // reversed.
    if (Reversed()) { set(f->anchorMin, 1 - t); set(f->anchorMax, 1); }
    else { set(f->anchorMin, 0); set(f->anchorMax, t); }
  }
  if (RectTransform* h = handleRect.get()) {
    float p = Reversed() ? 1 - t : t;
    set(h->anchorMin, p);
    set(h->anchorMax, p);
  }
  if (Image* img = fillImage.get()) img->fillAmount = t;
}

void Slider::DragTo(Vec2 screen) {
  // The handle moves within its parent (the slide area); without a handle, the fill's
  // parent or the slider itself.
  Object* area = object();
  if (handleRect && handleRect->transform().parent()) area = handleRect->transform().parent()->object();
  else if (fillRect && fillRect->transform().parent()) area = fillRect->transform().parent()->object();
  UiLayout l;
  if (!RectTransform::LayoutOf(area, l)) return;
  // Pointer and rectangle must be in the same space, so the screen point is taken back into the
  // area's local units, which grabOffset_ uses too.
  Vec2 p = Inverse(l.toScreen).Apply(screen);
  int axis = Horizontal() ? 0 : 1;
  float pos = (axis == 0 ? p.x : p.y) - grabOffset_;
  float start = axis == 0 ? l.rect.x : l.rect.y;
  float len = axis == 0 ? l.rect.w : l.rect.h;
  if (len <= 0) return;
  float t = (pos - start) / len;
  // With start -100, length 200 and pos 50, t is 0.75, or 0.25 when reversed. Positions beyond the
  // ends are clamped by SetNormalizedValue.
  SetNormalizedValue(Reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  if (!IsInteractable()) return;
  // Clears the previous grab, so a press on the track brings the value right under the pointer.
  grabOffset_ = 0;
  if (RectTransform* h = handleRect.get(); h && h->ContainsScreenPoint(e.position) && h->transform().parent()) {
    // Grabbing the handle keeps the finger's offset from its centre.
    UiLayout l;
    if (RectTransform::LayoutOf(h->transform().parent()->object(), l)) {
      Vec2 p = Inverse(l.toScreen).Apply(e.position);
      Vec2 c = Inverse(l.toScreen).Apply(h->ScreenCenter());
      // A handle centred at 40 and pressed at 46 gives 6; dragging to 56 then puts the centre at
      // 50. The press itself leaves the value alone.
      grabOffset_ = Horizontal() ? p.x - c.x : p.y - c.y;
    }
    return;
  }
  DragTo(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
  if (IsInteractable()) DragTo(e.position);
}

}  // namespace engine

TWINROLL_COMPONENT(engine::Button);
TWINROLL_COMPONENT(engine::Toggle);
TWINROLL_COMPONENT(engine::Slider);
