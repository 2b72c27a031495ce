// One GameData setter (record text, scrambling, backup step, durable write) against a bare
// durable write of the same bytes (write, fsync, rename, directory fsync), measured
// alternately in one run. Prints p50/p99 of each and their ratio.
//
//   bench_save [calls=1000] [directory]     (default directory: a fresh one under $TMPDIR)
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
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

// What a plain durable replace of a file costs: the floor for any safe save.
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
  double mean = 0;
  for (double x : v) mean += x;
  mean /= static_cast<double>(v.size());
  std::printf("%-34s p50 %9.1f us   p99 %9.1f us   mean %9.1f us\n", what, Percentile(v, 0.5), Percentile(v, 0.99), mean);
}

}  // namespace

int main(int argc, char** argv) {
  int calls = argc > 1 ? std::max(500, std::atoi(argv[1])) : 1000;
  std::string dir;
  bool ownDir = false;
  if (argc > 2) {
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

    std::vector<double> setter, bare, cpu;
    setter.reserve(calls);
    bare.reserve(calls);
    for (int i = 0; i < 20; ++i) {  // warm-up
      gd->SetCoin(i);
      BareWrite(dir, barePath, bytes);
    }
    for (int i = 0; i < calls; ++i) {
      auto t0 = Clock::now();
      gd->SetCoin(100000 + i);
      auto t1 = Clock::now();
      if (!BareWrite(dir, barePath, bytes)) {
        std::fprintf(stderr, "bare write failed\n");
        return 1;
      }
      auto t2 = Clock::now();
      // The setter's own work without the disk: record text, file text, scrambling.
      std::string text = gd->GetDataJson();
      nlohmann::ordered_json file{{"_keys", {GameData::kRecordName}}, {"_values", {text}}};
      std::string out = file.dump();
      AFramework::SaveGameManager::I().SimpleEncrypt(out);
      auto t3 = Clock::now();
      setter.push_back(Micros(t1 - t0));
      bare.push_back(Micros(t2 - t1));
      cpu.push_back(Micros(t3 - t2));
    }
    std::printf("save file: %zu bytes, %d calls each, directory %s\n", bytes.size(), calls, dir.c_str());
    Report("GameData setter (SetCoin)", setter);
    Report("bare write+fsync+rename", bare);
    Report("  setter CPU part (text+scramble)", cpu);
    std::printf("ratio setter/bare: p50 %.2fx   p99 %.2fx   (goal <= 1.30x)\n",
                Percentile(setter, 0.5) / Percentile(bare, 0.5), Percentile(setter, 0.99) / Percentile(bare, 0.99));
  }
  if (ownDir) std::filesystem::remove_all(dir);
  return 0;
}
