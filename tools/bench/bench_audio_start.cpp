// What sound costs the window's start-up: opening the SDL_mixer output, AudioModule's
// Preload (which Game::Init waits for before the first frame), and the first plays of the
// music and of a few one-shots (on the home screen and in the first level).
//
//   bench_audio_start [data_dir] [wait_ms]
//
// data_dir: default a fresh folder, so the clip cache starts empty; run it twice with the
// same folder to see a first start and a later one. wait_ms: time between Preload and the
// first music (the splash starts the music after 3 s; default 0, the worst case). SDL's "dummy"
// audio driver is used unless SDL_AUDIODRIVER says otherwise.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/audio/AudioModule.h"
#include "platform/audio/SdlMixerDevice.h"
#include "platform/core/Engine.h"

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

}  // namespace

int main(int argc, char** argv) {
  std::string dir;
  const int waitMs = argc > 2 ? std::atoi(argv[2]) : 0;
  if (argc > 1 && *argv[1]) {
    dir = argv[1];
    std::filesystem::create_directories(dir);
  } else {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tr_bench_audio_XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return 1;
    dir = tmpl;
  }
  setenv("TWINROLL_DATA_DIR", dir.c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::Log::SetEchoLevel(static_cast<int>(engine::LogLevel::Error));

  engine::Engine e;
  auto& audio = e.Module<engine::AudioModule>();
  const auto t0 = Clock::now();
  auto dev = std::make_unique<engine::SdlMixerDevice>();
  std::string error;
  if (!dev->Open(48, &error)) {
    std::fprintf(stderr, "no audio output: %s\n", error.c_str());
    return 1;
  }
  audio.UseDevice(std::move(dev));
  const auto t1 = Clock::now();
  audio.Preload();
  const auto t2 = Clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
  const auto t2w = Clock::now();
  const bool music = audio.PlayMusic("BG");
  const auto t3 = Clock::now();
  int played = 0;
  for (const char* n : {"button", "Click", "jump", "star", "SwapBtn"}) played += audio.PlayOneShot(n) != 0;
  const auto t4 = Clock::now();
  std::printf("data folder %s\n", dir.c_str());
  std::printf("open output %7.1f ms\n", Ms(t0, t1));
  std::printf("Preload     %7.1f ms   (the window waits for it before its first frame)\n", Ms(t1, t2));
  std::printf("first music %7.1f ms   (%s, %d ms after Preload)\n", Ms(t2w, t3), music ? "BG playing" : "BG did not start", waitMs);
  std::printf("5 one-shots %7.1f ms   (%d started)\n", Ms(t3, t4), played);
  std::printf("total       %7.1f ms   (without the wait)\n", Ms(t0, t4) - Ms(t2, t2w));
  return 0;
}
