// Killing the game in the middle of saving: a child process runs setters in a loop and is
// killed with SIGKILL at random moments once it is saving. After every kill the next load
// must give the record before the change in flight or the one after it: never the
// defaults, never a mix, and never less than the changes the child saw finished (a setter
// saves before it returns; only the flush to the disk is left to the flush worker).
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "FoundationTestEnv.h"
#include "platform/core/Random.h"

using namespace foundation_test;
using AFramework::SaveGameManager;

namespace {

struct Shared {
  std::atomic<int64_t> done;  // number of changes the child has finished (state index)
  std::atomic<int> ready;
};

std::string Pad(int64_t n) { return std::string(static_cast<size_t>(n % 40), 'x') + std::to_string(n); }

// The record after `s` changes. Change t (0-based) sets Coin when t % 3 == 0, Diamond
// when 1, TimeSpin when 2, each to its count of changes so far.
GameDataSave StateRecord(const GameDataSave& base, int64_t s) {
  GameDataSave r = base;
  r.Coin = static_cast<int32_t>(1000 + (s + 2) / 3);
  r.Diamond = static_cast<int32_t>(2000 + (s + 1) / 3);
  r.TimeSpin = Pad(s / 3);
  return r;
}

void ApplyChange(GameData& gd, const GameDataSave& base, int64_t t) {
  GameDataSave next = StateRecord(base, t + 1);
  switch (t % 3) {
    case 0: gd.SetCoin(next.Coin); break;
    case 1: gd.SetDiamond(next.Diamond); break;
    default: gd.SetTimeSpin(next.TimeSpin); break;
  }
}

TEST_F(FoundationTest, KilledWhileSavingLoadsBeforeOrAfterTheChange) {
  auto* shared = static_cast<Shared*>(
      mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(shared, MAP_FAILED);
  new (shared) Shared{};

  GameData* gd = MakeGameData(engine());
  gd->SetHeart(5);
  gd->UnlockSkin(12);
  gd->SetCoin(1000);
  gd->SetDiamond(2000);
  gd->SetTimeSpin(Pad(0));
  const GameDataSave base = gd->Data;
  ASSERT_EQ(base, StateRecord(base, 0));

  engine::Log::SetEchoLevel(99);  // each kill in the backup step logs the fallback
  engine::Rng rng(424242);
  constexpr int kKills = 1000;
  int64_t s = 0;
  int kills = 0, advanced = 0, inFlightLanded = 0, midWrite = 0;
  while (kills < kKills) {
    shared->done = s;
    shared->ready = 0;
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Child: the record in memory is state s; change it until killed.
      shared->ready = 1;
      for (int64_t t = s; t < s + 1000000; ++t) {
        ApplyChange(*gd, base, t);
        shared->done = t + 1;
      }
      _exit(0);
    }
    while (!shared->ready) std::this_thread::yield();
    // Kill after a chosen number of finished changes (0..3, whatever the machine's speed),
    // at a random moment of the change after them. The bound catches a hung child, not a
    // slow one.
    const int64_t wanted = s + rng.Range(0, 3);
    const auto hung = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (shared->done < wanted && std::chrono::steady_clock::now() < hung) std::this_thread::yield();
    ASSERT_GE(shared->done, wanted) << "kill " << kills + 1 << ": the child finished no change in 30 s";
    std::this_thread::sleep_for(std::chrono::microseconds(rng.Range(0, 1000)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own";
    ++kills;
    for (auto& f : std::filesystem::directory_iterator(TestDataDir()))
      if (f.path().filename().string().find(".tmp.") != std::string::npos) {
        ++midWrite;  // killed between creating the temporary file and renaming it
        break;
      }

    const int64_t d = shared->done;
    if (d > s) ++advanced;
    engine::Log::Clear();
    SaveGameManager::I().Load(true, false, false);
    if (gd->Data == StateRecord(base, d)) {
      // the change in flight did not land
    } else if (gd->Data == StateRecord(base, d + 1)) {
      ++inFlightLanded;
      // the write finished; the child was killed before it counted it
    } else {
      FAIL() << "kill " << kills << ": after " << d << " changes the load gave " << gd->Data.ToJsonText()
             << "\nexpected " << StateRecord(base, d).ToJsonText() << "\nor " << StateRecord(base, d + 1).ToJsonText();
    }
    s = gd->Data == StateRecord(base, d) ? d : d + 1;
  }
  munmap(shared, sizeof(Shared));
  engine::Log::SetEchoLevel(static_cast<int>(engine::LogLevel::Warning));
  int leftovers = 0;
  for (auto& f : std::filesystem::directory_iterator(TestDataDir()))
    if (f.path().filename().string().find(".tmp.") != std::string::npos) ++leftovers;
  std::printf("kills: %d, with progress: %d, in the middle of a write: %d, change in flight landed: %d, "
              "changes: %lld, temporary files left: %d\n",
              kills, advanced, midWrite, inFlightLanded, static_cast<long long>(s), leftovers);
  EXPECT_EQ(leftovers, 0);  // loading sweeps the temporary files of killed writes
  EXPECT_GT(advanced, kills / 4);  // most kills come after finished changes
  EXPECT_GT(midWrite, 0);          // and some land inside a write
}

}  // namespace
