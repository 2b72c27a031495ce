// Plays level N's replay (assets/replays/LevelN.json) in a real window with vsync off and
// reports how fast it drew. Game time advances by a fixed 1/60 s per frame, so every run
// shows the same frames whatever the frame rate; the replay's actions are applied as the
// simulator applies them (docs/simulator.md).
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench_levels N [--width W --height H]
//                                                               [--seconds S] [--shots DIR]
//                                                               [--readout] [--textures N]
//
// The last line printed is one JSON object:
//   fps             1000 / the median frame time over the run
//   frame_ms_p99    99th percentile of the frame times
//   first_frame_ms  the first frame after the level's load (the load itself is load_ms)
//   startup_ms      process start to the end of that first frame
//   draw_calls      median draw calls a frame (the backend's count)
//   peak_rss_mb     peak resident memory of the process
//   cpu_ms          CPU time a frame over all threads (the software renderer's too): what a
//                   busy machine has to find for each frame
#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../sim/Script.h"
#include "services/HouseAdSdk.h"
#include "services/ServiceHub.h"
#include "app/FrameReadout.h"
#include "app/Game.h"
#include "services/HouseAdSdk.h"
#include "services/ServiceHub.h"
#include "foundation/GameData.h"
#include "platform/core/Log.h"
#include "platform/data/DataDir.h"
#include "platform/input/Input.h"
#include "platform/input/InputSource.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"
#include "platform/render/SdlBackend.h"
#include "platform/ui/RectTransform.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Milliseconds since this process started (from /proc: its start time in clock ticks since boot).
double MsSinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string s((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  size_t close = s.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(s.substr(close + 2));
  std::string field;
  unsigned long long start = 0;
  for (int i = 3; i <= 22 && rest >> field; ++i)
    if (i == 22) start = std::stoull(field);
  double up = 0;
  std::ifstream("/proc/uptime") >> up;
  double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
  return (up - static_cast<double>(start) / ticks) * 1000.0;
}

// CPU time of every thread of the process (the software renderer draws on many), in ms.
double CpuMs() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0; };
  return ms(ru.ru_utime) + ms(ru.ru_stime);
}

double PeakRssMb() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return static_cast<double>(ru.ru_maxrss) / 1024.0;
}

bool Locate(Engine& e, const std::string& name, Vec2& out) {
  Object* o = e.Find(name);
  if (!o) return false;
  if (auto* rt = o->GetComponent<RectTransform>()) {
    out = rt->ScreenRect().Center();
    return true;
  }
  if (Camera* cam = Camera::main()) {
    out = cam->WorldToScreenPoint(o->transform().position());
    return true;
  }
  return false;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

}  // namespace

int main(int argc, char** argv) {
  // Taken first: start-up is measured from the process start, before anything is loaded.
  double processMs = MsSinceProcessStart();
  auto entered = Clock::now();
  int level = 0, width = 1280, height = 720;
  double seconds = -1;
  std::string shots;
  bool readoutOn = false;
  int textures = 0;  // --textures N: the N largest textures held at the end, and their totals
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--width") && i + 1 < argc) width = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--height") && i + 1 < argc) height = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) seconds = std::atof(argv[++i]);
    else if (!std::strcmp(argv[i], "--shots") && i + 1 < argc) shots = argv[++i];
    else if (!std::strcmp(argv[i], "--readout")) readoutOn = true;
    else if (!std::strcmp(argv[i], "--textures") && i + 1 < argc) textures = std::atoi(argv[++i]);
    else level = std::atoi(argv[i]);
  }
  if (level < 1) {
    std::fprintf(stderr, "usage: bench_levels N [--width W --height H] [--seconds S] [--shots DIR]\n");
    return 2;
  }
  std::string replay = AssetsDir() + "/replays/Level" + std::to_string(level) + ".json";
  std::vector<sim::Action> actions;
  {
    std::ifstream in(replay, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read replay %s\n", replay.c_str());
      return 2;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string err;
    if (!sim::ParseScript(ss.str(), actions, err)) {
      std::fprintf(stderr, "replay %s: %s\n", replay.c_str(), err.c_str());
      return 2;
    }
  }
  if (!shots.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(shots, ec);
  }
  if (seconds < 0) {
    seconds = 2;
    for (auto& a : actions) seconds = std::max(seconds, a.t + 2);
  }
  // Never touch a player's files. A folder made here (its sound cache alone is 14 MB) goes
  // when the program ends, after the game (declared later, so destroyed first).
  struct TempDir {
    std::string path;
    ~TempDir() {
      std::error_code ec;
      if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
  } made;
  if (!std::getenv("TWINROLL_DATA_DIR")) {
    char tmpl[] = "/tmp/twinroll-bench-XXXXXX";
    if (char* d = mkdtemp(tmpl)) {
      setenv("TWINROLL_DATA_DIR", d, 1);
      made.path = d;
    }
  }
  if (!std::getenv("TWINROLL_DEVICE_ID")) setenv("TWINROLL_DEVICE_ID", "bench-device", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Log::SetEchoLevel(static_cast<int>(LogLevel::Error));

  app::GameOptions o;
  o.headless = false;
  o.width = width;
  o.height = height;
  o.vsync = false;
  o.startScene = std::to_string(level + 1);
  app::Game game;
  auto initStart = Clock::now();
  if (!game.Init(o)) return 1;
  auto loaded = Clock::now();
  Engine& e = game.engine();
  auto& rm = e.Module<RenderModule>();
  auto* sdl = rm.backendAs<SdlBackend>();
  if (!sdl) {
    std::fprintf(stderr, "no SDL window\n");
    return 1;
  }
  if (!e.scenes().lastError().empty()) {
    std::fprintf(stderr, "level %d did not load: %s\n", level, e.scenes().lastError().c_str());
    return 1;
  }
  // The replay expects the saved level to be this one (as tests/levels/replay.sh arranges).
  if (GameData* gd = GameData::I()) gd->SetCurrentLevel(level);
  auto script = std::make_shared<ScriptedInputSource>();
  e.Module<Input>().SetSource(script);

  // The F3 readout, shown from the start with --readout.
  app::FrameReadout readout(e);
  if (readoutOn) readout.Toggle();
  const double dt = 1.0 / 60.0;
  const int64_t totalFrames = static_cast<int64_t>(seconds / dt + 0.5);
  std::vector<double> frameMs, drawCalls;
  frameMs.reserve(static_cast<size_t>(totalFrames));
  double firstFrameMs = 0, startupMs = 0;
  size_t next = 0;
  std::vector<std::pair<int, Vec2>> release;
  int64_t frame = 0;
  auto runStart = Clock::now();
  double cpuStart = 0;
  for (; frame < totalFrames && !e.quitRequested(); ++frame) {
    double t = static_cast<double>(frame) * dt;
    for (auto& [id, p] : release) script->PointerUp(id, p);
    release.clear();
    bool ended = false;
    while (next < actions.size() && actions[next].t <= t + 1e-9) {
      const sim::Action& a = actions[next++];
      switch (a.kind) {
        case sim::Action::Kind::Key: script->PressKey(a.key, a.down); break;
        case sim::Action::Kind::PointerDown: script->PointerDown(a.pointer, a.pos); break;
        case sim::Action::Kind::PointerMove: script->PointerMove(a.pointer, a.pos); break;
        case sim::Action::Kind::PointerUp: script->PointerUp(a.pointer, a.pos); break;
        case sim::Action::Kind::Tap: {
          Vec2 p;
          if (Locate(e, a.target, p)) {
            script->PointerDown(a.pointer, p);
            release.emplace_back(a.pointer, p);
          } else {
            std::fprintf(stderr, "tap target '%s' not found\n", a.target.c_str());
          }
          break;
        }
        case sim::Action::Kind::Shot: break;
        case sim::Action::Kind::Advert:
          ::services::ServiceHub::Current().adSdk().Answer(a.watch ? ::services::AdAnswer::Watch : ::services::AdAnswer::Close);
          break;
        case sim::Action::Kind::End: ended = true; break;
      }
    }
    if (ended) break;
    // The window's own events are read and dropped: the replay is the only input.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    auto t0 = Clock::now();
    game.Step(static_cast<float>(dt));
    auto t1 = Clock::now();
    double ms = Ms(t0, t1);
    readout.Frame(ms / 1000.0);
    if (frame == 0) {
      cpuStart = CpuMs();
      firstFrameMs = ms;
      startupMs = processMs + Ms(entered, t1);
    } else {
      frameMs.push_back(ms);
    }
    drawCalls.push_back(static_cast<double>(sdl->frameStats().drawCalls));
    if (!shots.empty() && (frame + 1) % 60 == 0) {
      char name[64];
      std::snprintf(name, sizeof name, "/frame_%06lld.png", static_cast<long long>(frame + 1));
      game.Screenshot(shots + name);
    }
  }
  double wall = std::chrono::duration<double>(Clock::now() - runStart).count();
  double cpuPerFrame = frame > 1 ? (CpuMs() - cpuStart) / static_cast<double>(frame - 1) : 0;
  double median = Percentile(frameMs, 0.5);
  std::printf("level             %d (%s), renderer %s %dx%d, vsync %s\n", level,
              e.scenes().activeScene() ? e.scenes().activeScene()->name().c_str() : "?", sdl->rendererName().c_str(),
              sdl->width(), sdl->height(), sdl->vsync() ? "on" : "off");
  std::printf("frames            %lld in %.2f s (%.1f fps over the wall clock)\n", static_cast<long long>(frame), wall,
              wall > 0 ? static_cast<double>(frame) / wall : 0.0);
  std::printf("load              %.1f ms (Init %.1f ms)\n", Ms(initStart, loaded), Ms(entered, loaded));
  if (textures > 0) {
    std::printf("textures          sprites %.1f MB, text %.1f MB\n", static_cast<double>(sdl->spriteTexels()) * 4 / 1048576.0,
                static_cast<double>(sdl->textTexels()) * 4 / 1048576.0);
    for (const std::string& line : sdl->LargestTextures(static_cast<size_t>(textures))) std::printf("  %s\n", line.c_str());
  }
  std::printf("{\"level\": %d, \"fps\": %.1f, \"frame_ms_median\": %.3f, \"frame_ms_p99\": %.3f, \"first_frame_ms\": %.2f, "
              "\"startup_ms\": %.1f, \"load_ms\": %.1f, \"draw_calls\": %.0f, \"cpu_ms\": %.2f, \"peak_rss_mb\": %.1f}\n",
              level, median > 0 ? 1000.0 / median : 0.0, median, Percentile(frameMs, 0.99), firstFrameMs, startupMs,
              Ms(initStart, loaded), Percentile(drawCalls, 0.5), cpuPerFrame, PeakRssMb());
  return 0;
}
