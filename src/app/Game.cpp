#include "app/Game.h"

#include <SDL.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/ErrorOverlay.h"
#include "app/FrameReadout.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/SdlMixerDevice.h"
#include "platform/core/HeapPolicy.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/data/DataDir.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/UserDirs.h"
#include "platform/input/Input.h"
#include "platform/input/InputSource.h"
#include "platform/input/SdlInputSource.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/NullBackend.h"
#include "platform/render/RenderModule.h"
#include "platform/render/SdlBackend.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/EventSystem.h"
#include "platform/net/HttpClient.h"
#include "platform/net/UrlOpener.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/Reachability.h"
#include "platform/services/WallClock.h"
#include "services/FoundationAdapters.h"
#include "services/ServiceHub.h"

namespace app {

using namespace engine;

namespace {
volatile sig_atomic_t g_terminate = 0;
void OnTerminate(int) { g_terminate = 1; }
}  // namespace

void InstallTerminationHandler() {
  struct sigaction sa {};
  sa.sa_handler = OnTerminate;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
}

bool TerminationRequested() { return g_terminate != 0; }

Game::Game() = default;
Game::~Game() {
  engine_.reset();
  if (!options_.headless || options_.offscreenRender) SDL_Quit();
}

bool LoadStartScene(Engine& e, const std::string& scene) {
  if (scene.empty()) return e.scenes().LoadScene(0);
  bool numeric = !scene.empty() && scene.find_first_not_of("0123456789") == std::string::npos;
  if (numeric) return e.scenes().LoadScene(std::atoi(scene.c_str()));
  return e.scenes().LoadScene(scene);
}

bool Game::Init(const GameOptions& options) {
  options_ = options;
  if (!options.headless) InstallTerminationHandler();  // the window; the simulator installs its own
  // The window's scenes come and go with megabytes of pictures: freed, they go back to the
  // system rather than staying in the heap (see HeapPolicy.h).
  if (!options.headless) GiveLargeBlocksTheirOwnMappings();
  Random::Seed(options.seed);
  engine_ = std::make_unique<Engine>();
  Engine& e = *engine_;

  // Modules in frame order; creating them here fixes who hooks in first.
  Input& input = e.Module<Input>();
  e.Module<EventSystem>();
  e.Module<PhysicsWorld>();
  e.Module<TweenManager>();
  AudioModule& audio = e.Module<AudioModule>();
  RenderModule& render = e.Module<RenderModule>();

  if (options.headless) {
    script_ = std::make_shared<ScriptedInputSource>();
    input.SetSource(script_);
    audio.UseNullDevice();
    if (options.offscreenRender) {
      SdlOptions so;
      so.width = options.width;
      so.height = options.height;
      so.offscreen = true;
      std::string err;
      auto b = SdlBackend::Create(so, &err);
      if (b) render.SetBackend(std::move(b));
      else {
        Log::Warning("off-screen renderer unavailable (" + err + "); frames will not be drawn");
        render.SetBackend(std::make_unique<NullBackend>(options.width, options.height));
      }
    } else {
      // Nothing will be looked at: keep the camera and the visibility callbacks, skip
      // building draw lists (most of a headless frame otherwise).
      render.SetBackend(std::make_unique<NullBackend>(options.width, options.height));
      render.drawing = false;
    }
  } else {
    SdlOptions so;
    so.width = options.width;
    so.height = options.height;
    so.fullscreen = options.fullscreen;
    so.vsync = options.vsync;
    std::string err;
    auto b = SdlBackend::Create(so, &err);
    if (!b) {
      std::fprintf(stderr, "twinroll: cannot open a window: %s\n", err.c_str());
      return false;
    }
    render.SetBackend(std::move(b));
    input.SetSource(std::make_shared<SdlInputSource>());
    std::string aerr;
    auto dev = std::make_unique<SdlMixerDevice>();
    if (dev->Open(48, &aerr)) audio.UseDevice(std::move(dev));
    else {
      Log::Warning("no audio device (" + aerr + "); playing silently");
      audio.UseNullDevice();
    }
  }
  audio.Preload();

  // Outside services. Headless runs are reproducible: network answers arrive on the frame
  // after their request, the calendar clock starts at a fixed instant, the machine's
  // network state is not consulted (online unless TWINROLL_OFFLINE=1), no browser and no
  // desktop notification is started.
  auto& http = e.Module<net::HttpClient>();
  auto& notifications = e.Module<engine::services::LocalNotifications>();
  if (options.headless) {
    http.SetDeterministic(true);
    engine::services::SetSimulatedWallClock(options.clockStart.value_or(1767225600.0));  // default 2026-01-01 00:00:00 UTC
    engine::services::SetSimulatedNetworkTime(options.clockStart.has_value());
    engine::services::Reachability::SetOverride(true);
    net::UrlOpener::SetLauncher([](const std::vector<std::string>&) { return true; });
  } else {
    engine::services::SetSimulatedWallClock(std::nullopt);
    engine::services::SetSimulatedNetworkTime(false);
    engine::services::Reachability::SetOverride(std::nullopt);
    net::UrlOpener::SetLauncher(nullptr);
    notifications.SetBackend(std::make_unique<engine::services::LibnotifyBackend>("Twin Roll"));
  }
  if (!options.standInServices) ::services::InstallFoundationServices();
  e.Module<::services::ServicesModule>();

  // A scene that fails to load shows what went wrong instead of an empty screen.
  e.scenes().AddLoadedListener([](Scene& s) {
    if (!s.engine().scenes().lastError().empty()) ShowErrorOverlay(s);
  });

  InstallSceneLoader(e);
  if (!LoadBuildList(e, "build.json")) {
    std::fprintf(stderr, "twinroll: cannot read the build list in %s\n", AssetsDir().c_str());
    return false;
  }
  if (!LoadStartScene(e, options.startScene)) {
    std::fprintf(stderr, "twinroll: unknown start scene '%s'\n", options.startScene.c_str());
    return false;
  }
  return true;
}

void Game::Step(float dt) { engine_->Frame(dt); }

bool Game::Screenshot(const std::string& path) { return engine_->Module<RenderModule>().SaveScreenshot(path); }

int Game::Run() {
  Engine& e = *engine_;
  Input& input = e.Module<Input>();
  auto* sdl = e.Module<RenderModule>().backendAs<SdlBackend>();
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  const double minFrame = 1.0 / 240.0;  // cap when vsync is not available
  FrameReadout readout(e);
  while (!e.quitRequested() && !TerminationRequested()) {
    auto now = clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    if (dt < minFrame && !(sdl && sdl->vsync())) {
      std::this_thread::sleep_for(std::chrono::duration<double>(minFrame - dt));
      now = clock::now();
      dt = std::chrono::duration<double>(now - last).count();
    }
    last = now;
    readout.Frame(dt);
    e.Frame(static_cast<float>(std::min(dt, 0.1)));
    if (input.GetKeyDown("f3")) readout.Toggle();
    if (input.GetKeyDown("f12")) {
      std::string path = NextFreeNumberedPath(ScreenshotDir(), "TwinRoll", ".png");
      if (path.empty()) Log::Warning("screenshot not saved: no free file name in " + ScreenshotDir());
      else if (Screenshot(path)) Log::Info("screenshot saved: " + path);
    }
    if (input.GetKeyDown("f11") && sdl) sdl->ToggleFullscreen();
  }
  // Closing the window (or SIGTERM) keeps every save: wait for their flushes to the disk.
  WaitForPendingFlushes();
  return 0;
}

}  // namespace app
