/*
 * Creates an object whose renderable covers the screen and prints the scene loader's last error
 * under a fixed heading. ShowErrorOverlay copies the message once, at creation; Draw lays it out
 * afresh from the current screen size each time it runs.
 */
#include "app/ErrorOverlay.h"

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/render/Renderable.h"

namespace app {
using namespace engine;

namespace {
class ErrorOverlay : public Renderable {
 public:
  TR_COMPONENT(ErrorOverlay)
  std::string message;
  void Draw(DrawList& out) override {
    float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    int layer = SortingLayers::IndexOf("UI");
    out.Polygon(Space::Screen, layer, 10000, {{0, 0}, {w, 0}, {w, h}, {0, h}}, Color::Rgb(30, 24, 40));
    out.Text(Space::Screen, layer, 10001, "This scene could not be loaded", {w / 2, h * 0.35f}, h * 0.06f,
             Color::Rgb(255, 214, 90));
    // Long messages are cut into lines of a readable width.
    size_t perLine = 80, y = 0;
    // Cuts fall every 80 bytes and at most 8 lines are drawn: a 200-byte message gives lines of
    // 80, 80 and 40, and text beyond 640 bytes is left out.
    for (size_t i = 0; i < message.size() && y < 8; i += perLine, ++y)
      out.Text(Space::Screen, layer, 10001, message.substr(i, perLine), {w / 2, h * 0.48f + static_cast<float>(y) * h * 0.045f},
               h * 0.032f, Color::White());
  }
};
}  // namespace

void ShowErrorOverlay(Scene& scene) {
  Object* o = scene.CreateObject("SceneLoadError");
  auto* ov = o->AddComponent<ErrorOverlay>();
  ov->message = scene.engine().scenes().lastError();
}

}  // namespace app
