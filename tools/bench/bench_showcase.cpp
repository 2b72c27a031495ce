// Frames per second of the Showcase scene in a real window (app::Game, SDL renderer,
// vsync off), with the frame split into update (the engine frame minus drawing) and
// drawing (renderables + sort, and the backend's DrawFrame + Present).
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench_showcase [frames] [--width W --height H]
//
// Game time advances by a fixed 1/60 s per frame, so every run shows the same content
// (skins, animations, fireworks) whatever the frame rate.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/Showcase.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/Log.h"
#include "platform/render/RenderModule.h"
#include "platform/render/SdlBackend.h"

using namespace engine;

int main(int argc, char** argv) {
  int frames = 1200;
  int width = 1280, height = 720;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--width") && i + 1 < argc) width = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--height") && i + 1 < argc) height = std::atoi(argv[++i]);
    else frames = std::max(1, std::atoi(argv[i]));
  }
  // Never touch a player's files.
  if (!std::getenv("TWINROLL_DATA_DIR")) {
    char tmpl[] = "/tmp/twinroll-bench-XXXXXX";
    if (char* d = mkdtemp(tmpl)) setenv("TWINROLL_DATA_DIR", d, 1);
  }
  // No sound card under Xvfb: SDL's dummy driver still mixes every voice, as a real one would.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Log::SetEchoLevel(static_cast<int>(LogLevel::Error));

  app::GameOptions o;
  o.headless = false;
  o.width = width;
  o.height = height;
  o.vsync = false;
  o.startScene = "Showcase";
  app::Game game;
  if (!game.Init(o)) return 1;
  Engine& e = game.engine();
  auto& rm = e.Module<RenderModule>();
  auto* sdl = rm.backendAs<SdlBackend>();
  if (!sdl) {
    std::fprintf(stderr, "no SDL window\n");
    return 1;
  }
  if (!e.scenes().lastError().empty()) {
    std::fprintf(stderr, "Showcase did not load: %s\n", e.scenes().lastError().c_str());
    return 1;
  }

  using Clock = std::chrono::steady_clock;
  const float dt = 1.f / 60.f;
  for (int i = 0; i < 60; ++i) game.Step(dt);  // warm the sprite, text and disc caches

  std::vector<double> frameMs;
  frameMs.reserve(static_cast<size_t>(frames));
  double total = 0, gatherMs = 0, sortMs = 0, backendMs = 0;
  int commands = 0, renderables = 0;
  auto start = Clock::now();
  for (int i = 0; i < frames; ++i) {
    auto t0 = Clock::now();
    game.Step(dt);
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    frameMs.push_back(ms);
    total += ms;
    const auto& st = rm.stats();
    gatherMs += st.gatherMs;
    sortMs += st.sortMs;
    backendMs += st.backendMs;
    commands = std::max(commands, st.commands);
    renderables = st.renderables;
  }
  double wall = std::chrono::duration<double>(Clock::now() - start).count();
  std::sort(frameMs.begin(), frameMs.end());
  auto pct = [&](double p) { return frameMs[std::min(frameMs.size() - 1, static_cast<size_t>(p * frameMs.size()))]; };

  double n = frames;
  double drawMs = gatherMs + sortMs + backendMs;
  const auto* director = e.FindObjectOfType<app::ShowcaseDirector>();
  std::printf("renderer          %s (%dx%d), vsync %s, audio %s\n", sdl->rendererName().c_str(), sdl->width(),
              sdl->height(), sdl->vsync() ? "on" : "off", e.Module<AudioModule>().device().backendName());
  std::printf("frames            %d, %d renderables, up to %d draw commands per frame\n", frames, renderables,
              commands);
  std::printf("fps               %.1f (wall clock %.2f s)\n", n / wall, wall);
  std::printf("frame ms          mean %.3f, median %.3f, p99 %.3f, worst %.3f\n", total / n, pct(0.5), pct(0.99),
              frameMs.back());
  std::printf("update ms         %.3f (engine frame minus drawing)\n", (total - drawMs) / n);
  std::printf("draw ms           %.3f (renderables %.3f, sort %.3f, backend %.3f)\n", drawMs / n, gatherMs / n,
              sortMs / n, backendMs / n);
  if (director)
    std::printf("show              %d skins, %d animations, %d bursts\n", director->skinChanges(),
                director->animationChanges(), director->bursts());
  auto cs = sdl->cacheStats();
  std::printf("caches            %d sprite textures, %d text textures, %lld rasterisations, %lld text renders\n",
              cs.spriteTextures, cs.textTextures, static_cast<long long>(cs.rasterisations),
              static_cast<long long>(cs.textRenders));
  return 0;
}
