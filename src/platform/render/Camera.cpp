/*
 * Maps between world units and window pixels for an orthographic view, and picks the camera that
 * main() returns. Both point conversions start from PixelSize and Center and must stay inverses of
 * each other.
 */
#include "platform/render/Camera.h"

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderModule.h"
#include "platform/data/ComponentRegistry.h"

namespace engine {

void Camera::Visit(FieldVisitor& v) {
  v.Field("orthographicSize", orthographicSize);
  v.Field("backgroundColor", backgroundColor);
  v.Field("depth", depth);
}

void Camera::Awake() { engine().Module<RenderModule>(); }

float Camera::aspect() const { return Screen::aspect(); }

float Camera::PixelSize() const {
  // 720 stands in while the window has no height, so the division stays finite.
  int h = Screen::height > 0 ? Screen::height : 720;
  return 2.f * orthographicSize / static_cast<float>(h);
}

Vec2 Camera::Center() const { return transform().position().xy(); }

Vec2 Camera::WorldToScreenPoint(Vec2 w) const {
  float px = PixelSize();
  Vec2 c = Center();
  // Y is flipped. At size 5 in a 1280 x 720 window a unit is 72 pixels, so one unit right of and
  // above the centre lands at (712, 288).
  return {(w.x - c.x) / px + static_cast<float>(Screen::width) * 0.5f,
          static_cast<float>(Screen::height) * 0.5f - (w.y - c.y) / px};
}

Vec2 Camera::ScreenToWorldPoint(Vec2 s) const {
  float px = PixelSize();
  Vec2 c = Center();
  return {c.x + (s.x - static_cast<float>(Screen::width) * 0.5f) * px,
          c.y + (static_cast<float>(Screen::height) * 0.5f - s.y) * px};
}

Rect Camera::ViewRect() const {
  float hh = orthographicSize, hw = orthographicSize * aspect();
  Vec2 c = Center();
  return {c.x - hw, c.y - hh, 2 * hw, 2 * hh};
}

Camera* Camera::main() {
  if (!Engine::HasCurrent()) return nullptr;
  Engine& e = Engine::Current();
  if (auto* rm = e.FindModule<RenderModule>()) return rm->MainCamera();
  Camera* best = nullptr;
  for (Camera* c : e.FindObjectsOfType<Camera>()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->CompareTag("MainCamera")) return c;
    // The strict comparison keeps the first one found on a tie.
    if (!best || c->depth > best->depth) best = c;
  }
  return best;
}

}  // namespace engine

TWINROLL_COMPONENT(engine::Camera);
