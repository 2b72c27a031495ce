/*
 * Gathers frame times while switched on and, once at least half a second has been summed, turns
 * them into text lines and starts a new window. Toggle and Frame change lines_ and then call
 * Publish, which rebuilds the render module's overlay from it. Between those calls this class
 * leaves the overlay alone.
 */
#include "app/FrameReadout.h"

#include <algorithm>
#include <cstdio>

#include <box2d/box2d.h>

#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderModule.h"
#include "platform/render/SdlBackend.h"

namespace app {

using namespace engine;

namespace {
constexpr double kPeriod = 0.5;  // seconds between updates of the text
constexpr float kTextPx = 18, kLinePx = 22, kMargin = 10;
}  // namespace

void FrameReadout::Toggle() {
  shown_ = !shown_;
  // Clearing the sums keeps time from an earlier showing out of the first average; the dashes hold
  // the place until a window fills.
  frames_ = 0;
  sum_ = worst_ = 0;
  lines_.clear();
  if (shown_) lines_ = {"fps --", "frame -- ms", "draw calls --", "bodies --"};
  Publish();
}

void FrameReadout::Frame(double seconds) {
  if (!shown_) return;
  ++frames_;
  sum_ += seconds;
  worst_ = std::max(worst_, seconds);
  if (sum_ < kPeriod) return;
  auto& rm = engine_.Module<RenderModule>();
  // Stays -1 when the backend is not the SDL one; the line then prints a dash, and snprintf
  // ignores the unused argument.
  int calls = -1;
  if (auto* sdl = rm.backendAs<SdlBackend>()) calls = sdl->frameStats().drawCalls;
  int bodies = 0, awake = 0;
  for (PhysicsBody* b : engine_.Module<PhysicsWorld>().bodies()) {
    if (!b) continue;
    ++bodies;
    if (b->body && b->body->IsAwake()) ++awake;
  }
  char buf[96];
  lines_.clear();
  // 30 frames summing to 0.5 s give 60 fps and a mean of 16.67 ms. sum_ has reached kPeriod and
  // frames_ is at least 1 here, so neither division meets zero.
  std::snprintf(buf, sizeof buf, "fps %.0f", frames_ / sum_);
  lines_.push_back(buf);
  std::snprintf(buf, sizeof buf, "frame %.2f ms (worst %.2f)", 1000.0 * sum_ / frames_, 1000.0 * worst_);
  lines_.push_back(buf);
  std::snprintf(buf, sizeof buf, calls >= 0 ? "draw calls %d" : "draw calls -", calls);
  lines_.push_back(buf);
  std::snprintf(buf, sizeof buf, "bodies %d (%d awake)", bodies, awake);
  lines_.push_back(buf);
  frames_ = 0;
  sum_ = worst_ = 0;
  Publish();
}

void FrameReadout::Publish() {
  auto& overlay = engine_.Module<RenderModule>().overlay;
  overlay.clear();
  if (!shown_) return;
  // A dark panel under white outlined text, above every sorting layer of the game.
  const int layer = 1000;
  float h = kMargin + kLinePx * static_cast<float>(lines_.size()), w = 300;
  DrawList tmp;
  tmp.Polygon(Space::Screen, layer, 0, {{0, 0}, {w, 0}, {w, h}, {0, h}}, Color{0, 0, 0, 0.55f});
  for (size_t i = 0; i < lines_.size(); ++i) {
    // Four lines sit at y = 16, 38, 60 and 82, inside a panel 10 + 4 * 22 = 98 high.
    tmp.Text(Space::Screen, layer, 1, lines_[i], {kMargin, kMargin * 0.5f + kLinePx * (static_cast<float>(i) + 0.5f)},
             kTextPx, Color::White(), TextAlign::Left);
  }
  overlay = tmp.commands();
}

}  // namespace app
