// What a GameData setter costs the frame that calls it, in the two places a level calls
// them, beside a bare durable write of the same bytes (write, fsync, rename, directory
// fsync: what a setter cost while it waited for the disk).
//
//   in a level     one setter now and then while frames run (a heart spent, a reward):
//                  a setter every `gap` ms, the flush worker busy in between
//   level's end    the burst of the victory (current level, unlocked level, max reached,
//                  coins) and then the scene change, which waits for the flushes
//
// Prints p50/p99 of each setter, of each burst and of the scene change's wait.
//
//   bench_save [calls=1000] [directory] [gap_ms=5]   (default directory: a fresh one under $TMPDIR)
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "foundation/GameData.h"
#include "foundation/SaveGameManager.h"
#include "platform/core/Engine.h"
#include "platform/data/DataDir.h"

namespace {

using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

// What a plain durable replace of a file costs: the floor for any save that waits for the disk.
bool BareWrite(const std::string& dir, const std::string& path, const std::string& bytes) {
  std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  ok = ::rename(tmp.c_str(), path.c_str()) == 0 && ok;
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return ok;
}

void Report(const char* what, const std::vector<double>& v) {
  if (v.empty()) return;
  double mean = 0;
  for (double x : v) mean += x;
  mean /= static_cast<double>(v.size());
  std::printf("%-36s p50 %9.1f us   p99 %9.1f us   mean %9.1f us   (%zu)\n", what, Percentile(v, 0.5),
              Percentile(v, 0.99), mean, v.size());
}

template <class F>
double Time(F&& f) {
  auto t0 = Clock::now();
  f();
  return Micros(Clock::now() - t0);
}

}  // namespace

int main(int argc, char** argv) {
  int calls = argc > 1 ? std::max(200, std::atoi(argv[1])) : 1000;
  const int gapMs = argc > 3 ? std::max(0, std::atoi(argv[3])) : 5;
  std::string dir;
  bool ownDir = false;
  if (argc > 2 && *argv[2]) {
    dir = argv[2];
    std::filesystem::create_directories(dir);
  } else {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tr_bench_save_XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return 1;
    dir = tmpl;
    ownDir = true;
  }
  setenv("TWINROLL_DATA_DIR", dir.c_str(), 1);
  if (!std::getenv("TWINROLL_DEVICE_ID")) setenv("TWINROLL_DEVICE_ID", "bench-device-0f1e2d3c4b5a69788796a5b4", 1);
  engine::Log::SetEchoLevel(static_cast<int>(engine::LogLevel::Error));

  {
    engine::Engine e;
    e.scenes().RegisterBuilder("Bench", [](engine::Scene&, const engine::BuildEntry&, std::string&) { return true; });
    e.scenes().LoadScene("Bench");
    GameData* gd = e.scenes().activeScene()->CreateObject("GameData")->AddComponent<GameData>();
    for (int i = 0; i < 30; ++i) gd->UnlockSkin(i);  // a record of a player some way into the game
    for (int i = 0; i < 16; ++i) gd->SetOpenGift(i);
    gd->SetTimeSpin("2024-05-01T10:00:00");

    const std::string mainPath = AFramework::SaveGameManager::PathOf(AFramework::SaveGameManager::MANDATORY_SAVE_NAME);
    std::string bytes;
    engine::ReadFile(mainPath, bytes);
    const std::string barePath = dir + "/bare_copy";

    for (int i = 0; i < 20; ++i) {  // warm-up
      gd->SetCoin(i);
      BareWrite(dir, barePath, bytes);
    }

    // In a level: a setter, then frames without one.
    std::vector<double> inLevel, bare;
    for (int i = 0; i < calls; ++i) {
      inLevel.push_back(Time([&] { gd->SetHeart(i % 5); }));
      std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
    }
    for (int i = 0; i < std::min(calls, 300); ++i) {
      double us = Time([&] { BareWrite(dir, barePath, bytes); });
      bare.push_back(us);
    }

    // A level's end: the victory's setters back to back, then the scene change.
    std::vector<double> endSetter, endBurst, sceneWait;
    const int levels = std::max(50, calls / 10);
    for (int i = 0; i < levels; ++i) {
      double burst = 0;
      auto one = [&](auto&& set) {
        double us = Time(set);
        endSetter.push_back(us);
        burst += us;
      };
      one([&] { gd->SetCurrentLevel(2 + i % 40); });
      one([&] { gd->SetLevelUnlocked(2 + i % 40); });
      one([&] { gd->SetMaxReachedLevel(2 + i % 40); });
      one([&] { gd->SetCoin(1000 + i); });
      endBurst.push_back(burst);
      // The scene change waits for what is pending (in the iris, not in a frame of play).
      sceneWait.push_back(Time([] { engine::WaitForPendingFlushes(); }));
      std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
    }

    std::printf("save file: %zu bytes, directory %s, %d ms between setters in a level\n", bytes.size(), dir.c_str(),
                gapMs);
    Report("bare write+fsync+rename+dir fsync", bare);
    Report("setter in a level (SetHeart)", inLevel);
    Report("setter at a level's end", endSetter);
    Report("  the end's 4 setters together", endBurst);
    Report("  the scene change's wait for flushes", sceneWait);
    std::printf("goal: setter in a level p99 <= 1000 us\n");
  }
  if (ownDir) std::filesystem::remove_all(dir);
  return 0;
}
