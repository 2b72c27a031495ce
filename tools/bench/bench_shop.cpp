// Frame time with the skin shop open, in a real window (app::Game, SDL renderer, vsync
// off): the shop page of assets/scenes/MetaPreviewSkinShop.json, its premium tab full of
// cells. Several runs; each run's median frame, then the median and range of those.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench_shop [frames] [--runs N] [--width W --height H]
//       [--file SCENE.json]
//
// Game time advances by a fixed 1/60 s per frame, so every run shows the same thing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/Game.h"
#include "platform/core/Log.h"
#include "platform/data/SceneLoader.h"
#include "platform/render/RenderModule.h"
#include "platform/render/SdlBackend.h"

using namespace engine;

namespace {

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 600, runs = 5;
  int width = 1280, height = 720;
  std::string file = "scenes/MetaPreviewSkinShop.json";
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--width") && i + 1 < argc) width = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--height") && i + 1 < argc) height = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--file") && i + 1 < argc) file = argv[++i];
    else frames = std::max(1, std::atoi(argv[i]));
  }
  if (!std::getenv("TWINROLL_DATA_DIR")) {
    char tmpl[] = "/tmp/twinroll-bench-XXXXXX";
    if (char* d = mkdtemp(tmpl)) setenv("TWINROLL_DATA_DIR", d, 1);
  }
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Log::SetEchoLevel(static_cast<int>(LogLevel::Error));

  app::GameOptions o;
  o.headless = false;
  o.width = width;
  o.height = height;
  o.vsync = false;
  app::Game game;
  if (!game.Init(o)) return 1;
  Engine& e = game.engine();
  auto& rm = e.Module<RenderModule>();
  auto* sdl = rm.backendAs<SdlBackend>();
  if (!sdl) {
    std::fprintf(stderr, "no SDL window\n");
    return 1;
  }
  std::string loadError;
  e.scenes().RegisterBuilder("BenchShop", [&](Scene& s, const BuildEntry&, std::string& error) {
    std::vector<std::string> errors;
    if (LoadSceneFile(s, file, errors)) return true;
    error = loadError = errors.empty() ? file + ": could not be loaded" : errors.front();
    return false;
  });
  // As the preview tool does: what the start scene left to persist goes first, so the
  // file's own managers are the ones its pages find.
  for (Object* root : e.scenes().persistentScene().RootObjects()) Object::Destroy(root);
  game.Step(0.f);
  e.scenes().LoadScene("BenchShop");
  if (!loadError.empty()) {
    std::fprintf(stderr, "%s\n", loadError.c_str());
    return 1;
  }

  using Clock = std::chrono::steady_clock;
  const float dt = 1.f / 60.f;
  for (int i = 0; i < 120; ++i) game.Step(dt);  // the shop builds its cells; caches warm up

  std::vector<double> runMedians, runDraw, runGather;
  int commands = 0, renderables = 0;
  for (int r = 0; r < runs; ++r) {
    std::vector<double> ms, draw, gather;
    ms.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
      auto t0 = Clock::now();
      game.Step(dt);
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      const auto& st = rm.stats();
      draw.push_back(st.gatherMs + st.sortMs + st.backendMs);
      gather.push_back(st.gatherMs);
      commands = std::max(commands, st.commands);
      renderables = st.renderables;
    }
    runMedians.push_back(Median(ms));
    runDraw.push_back(Median(draw));
    runGather.push_back(Median(gather));
    std::printf("run %d            frame median %.3f ms, drawing %.3f ms (renderables %.3f)\n", r + 1, runMedians.back(),
                runDraw.back(), runGather.back());
  }
  auto [lo, hi] = std::minmax_element(runMedians.begin(), runMedians.end());
  auto [dlo, dhi] = std::minmax_element(runDraw.begin(), runDraw.end());
  std::printf("renderer         %s (%dx%d), %d renderables, up to %d draw commands per frame\n",
              sdl->rendererName().c_str(), sdl->width(), sdl->height(), renderables, commands);
  std::printf("frame ms         median %.3f (min %.3f, max %.3f) over %d runs of %d frames\n", Median(runMedians), *lo,
              *hi, runs, frames);
  auto [glo, ghi] = std::minmax_element(runGather.begin(), runGather.end());
  std::printf("drawing ms       median %.3f (min %.3f, max %.3f)\n", Median(runDraw), *dlo, *dhi);
  std::printf("renderables ms   median %.3f (min %.3f, max %.3f) (the Draw calls: skeleton posing and tessellation)\n",
              Median(runGather), *glo, *ghi);
  return 0;
}
