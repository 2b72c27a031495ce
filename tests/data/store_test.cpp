// Data directory, atomic writes, the key-value store and the device identifier.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "TempDir.h"
#include "platform/core/Log.h"
#include "platform/data/DataDir.h"
#include "platform/data/KeyValueStore.h"
#include "platform/data/Sha256.h"

using namespace engine;
using testutil::ScopedEnv;
using testutil::TempDir;
using ::testing::HasSubstr;

namespace {

bool NoTempFilesIn(const std::string& dir) {
  for (auto& n : testutil::List(dir))
    if (n.find(".tmp.") != std::string::npos) return false;
  return true;
}

// Makes every write past `bytes` fail with EFBIG until the end of the scope, the way a
// full disk would, even for root.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    old_handler_ = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit l = old_;
    l.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &l);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  sighandler_t old_handler_;
};

}  // namespace

TEST(Sha256Test, KnownVectors) {
  EXPECT_EQ(Sha256::Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256::Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // Two blocks, with the length spilling into the second.
  EXPECT_EQ(Sha256::Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  // Fed in odd-sized pieces across many blocks.
  Sha256 h;
  std::string chunk(997, 'a');
  size_t left = 1000000;
  while (left > 0) {
    size_t n = std::min(left, chunk.size());
    h.Update(chunk.data(), n);
    left -= n;
  }
  auto d = h.Finish();
  char hex[65];
  for (int i = 0; i < 32; ++i) std::snprintf(hex + 2 * i, 3, "%02x", d[static_cast<size_t>(i)]);
  EXPECT_STREQ(hex, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(DataDirTest, EnvOverrideIsCreatedWithParents) {
  TempDir tmp;
  std::string dir = tmp / "a/b/c";
  ScopedEnv env("TWINROLL_DATA_DIR", dir);
  EXPECT_EQ(DataDir(), dir);
  EXPECT_TRUE(std::filesystem::is_directory(dir));
  EXPECT_EQ(DataPath("prefs.json"), dir + "/prefs.json");
  // Removed behind our back: made again on the next use.
  std::filesystem::remove_all(tmp / "a");
  EXPECT_EQ(DataDir(), dir);
  EXPECT_TRUE(std::filesystem::is_directory(dir));
}

TEST(DataDirTest, XdgThenHomeFallbacks) {
  TempDir tmp;
  ScopedEnv noOverride("TWINROLL_DATA_DIR", std::nullopt);
  ScopedEnv home("HOME", tmp / "home");
  {
    ScopedEnv xdg("XDG_DATA_HOME", tmp / "xdg");
    EXPECT_EQ(DataDir(), tmp / "xdg/twinroll");
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", std::string("relative/ignored"));
    EXPECT_EQ(DataDir(), tmp / "home/.local/share/twinroll");
  }
  ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
  EXPECT_EQ(DataDir(), tmp / "home/.local/share/twinroll");
  EXPECT_TRUE(std::filesystem::is_directory(tmp / "home/.local/share/twinroll"));
}

TEST(AtomicWriteTest, ReplacesWholeFileAndLeavesNoTemporary) {
  TempDir tmp;
  std::string f = tmp / "x.json";
  ASSERT_TRUE(WriteFileAtomic(f, "first"));
  ASSERT_TRUE(WriteFileAtomic(f, "second, longer"));
  std::string back;
  ASSERT_TRUE(ReadFile(f, back));
  EXPECT_EQ(back, "second, longer");
  EXPECT_TRUE(NoTempFilesIn(tmp.path()));
}

TEST(AtomicWriteTest, FailedWriteKeepsTheOldFile) {
  TempDir tmp;
  std::string f = tmp / "x.json";
  ASSERT_TRUE(WriteFileAtomic(f, "old content"));
  Log::Clear();
  {
    FileSizeLimit limit(64);  // the temporary file cannot grow past 64 bytes
    EXPECT_FALSE(WriteFileAtomic(f, std::string(10000, 'n')));
  }
  EXPECT_EQ(testutil::ReadText(f), "old content");
  EXPECT_TRUE(NoTempFilesIn(tmp.path()));
  EXPECT_TRUE(Log::Contains("x.json"));

  // A directory where the file should be: the rename fails and the directory stays.
  std::filesystem::create_directory(tmp / "taken");
  testutil::WriteText(tmp / "taken/inside", "keep");
  EXPECT_FALSE(WriteFileAtomic(tmp / "taken", "data"));
  EXPECT_EQ(testutil::ReadText(tmp / "taken/inside"), "keep");
  EXPECT_TRUE(NoTempFilesIn(tmp.path()));

  // A missing folder.
  EXPECT_FALSE(WriteFileAtomic(tmp / "nope/x.json", "data"));
}

TEST(AtomicWriteTest, ReadOnlyFolderKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  TempDir tmp;
  std::string f = tmp / "x.json";
  ASSERT_TRUE(WriteFileAtomic(f, "old"));
  std::filesystem::permissions(tmp.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_FALSE(WriteFileAtomic(f, "new"));
  std::filesystem::permissions(tmp.path(), std::filesystem::perms::owner_all);
  EXPECT_EQ(testutil::ReadText(f), "old");
}

TEST(AtomicWriteTest, LaterFlushIsSeenAtOnceAndCanBeWaitedFor) {
  TempDir tmp;
  std::string f = tmp / "x.json";
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(WriteFileAtomic(f, "version " + std::to_string(i), Flush::Later));
    EXPECT_EQ(testutil::ReadText(f), "version " + std::to_string(i));  // no wait for the disk
  }
  WaitForPendingFlushes();
  EXPECT_EQ(PendingFlushes(), 0u);
  EXPECT_TRUE(NoTempFilesIn(tmp.path()));  // the replaced files went with the flush

  // A child forked while the parent's flush worker runs gets one of its own: its saves
  // and its wait neither hang nor touch the parent's.
  ASSERT_TRUE(WriteFileAtomic(f, "parent", Flush::Later));
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::alarm(20);  // a hang ends the child by SIGALRM, which the parent reports
    bool ok = WriteFileAtomic(tmp / "child.json", "child", Flush::Later);
    WaitForPendingFlushes();
    _exit(ok && PendingFlushes() == 0 ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "the child hung or crashed (signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << ")";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(testutil::ReadText(tmp / "child.json"), "child");
  WaitForPendingFlushes();
  EXPECT_EQ(PendingFlushes(), 0u);
}

TEST(ReadFileTest, LimitIsEnforced) {
  TempDir tmp;
  testutil::WriteText(tmp / "big", std::string(5000, 'x'));
  std::string out = "untouched";
  bool tooLarge = false;
  EXPECT_FALSE(ReadFileLimited(tmp / "big", out, 4096, &tooLarge));
  EXPECT_TRUE(tooLarge);
  EXPECT_EQ(out, "untouched");
  EXPECT_TRUE(ReadFileLimited(tmp / "big", out, 5000));
  EXPECT_EQ(out.size(), 5000u);
  EXPECT_FALSE(ReadFile(tmp / "missing", out));
  EXPECT_FALSE(ReadFile(tmp.path(), out));  // a folder is not a file
}

class KeyValueStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { KeyValueStore::Reload(); }
  void TearDown() override { KeyValueStore::Reload(); }
  nlohmann::json OnDisk() { return nlohmann::json::parse(testutil::ReadText(tmp_ / "prefs.json")); }
  TempDir tmp_;
  ScopedEnv env_{"TWINROLL_DATA_DIR", tmp_.path()};
};

TEST_F(KeyValueStoreTest, RoundTripThroughTheFile) {
  EXPECT_FALSE(KeyValueStore::HasKey("coins"));
  EXPECT_EQ(KeyValueStore::GetInt("coins", 7), 7);
  KeyValueStore::SetInt("coins", -12345);
  KeyValueStore::SetFloat("volume", 0.1f);
  KeyValueStore::SetString("name", "Bl\xc3\xa5 \"quoted\"\n");
  // Every set is on disk at once.
  EXPECT_EQ(OnDisk()["coins"], -12345);
  EXPECT_EQ(OnDisk()["name"], "Bl\xc3\xa5 \"quoted\"\n");

  KeyValueStore::Reload();
  EXPECT_EQ(KeyValueStore::GetInt("coins"), -12345);
  EXPECT_EQ(KeyValueStore::GetFloat("volume"), 0.1f);
  EXPECT_EQ(KeyValueStore::GetString("name"), "Bl\xc3\xa5 \"quoted\"\n");
  EXPECT_TRUE(KeyValueStore::HasKey("volume"));
  // The wrong kind of value reads as the default.
  EXPECT_EQ(KeyValueStore::GetInt("name", 3), 3);
  EXPECT_EQ(KeyValueStore::GetString("coins", "d"), "d");
  EXPECT_EQ(KeyValueStore::GetFloat("coins"), -12345.f);

  KeyValueStore::DeleteKey("coins");
  KeyValueStore::Reload();
  EXPECT_FALSE(KeyValueStore::HasKey("coins"));
  EXPECT_TRUE(KeyValueStore::HasKey("name"));
  KeyValueStore::DeleteAll();
  KeyValueStore::Reload();
  EXPECT_FALSE(KeyValueStore::HasKey("name"));
  EXPECT_TRUE(OnDisk().empty());
  EXPECT_TRUE(NoTempFilesIn(tmp_.path()));
}

TEST_F(KeyValueStoreTest, FollowsTheDataDirectory) {
  KeyValueStore::SetInt("where", 1);
  TempDir other;
  {
    ScopedEnv moved("TWINROLL_DATA_DIR", other.path());
    EXPECT_FALSE(KeyValueStore::HasKey("where"));
    KeyValueStore::SetInt("where", 2);
  }
  EXPECT_EQ(KeyValueStore::GetInt("where"), 1);
}

TEST_F(KeyValueStoreTest, DamagedFileStartsEmptyAndKeepsACopy) {
  for (const char* bad : {"{\"coins\": 5,", "[1, 2, 3]", "\xff\xfe garbage", ""}) {
    SCOPED_TRACE(bad);
    testutil::WriteText(tmp_ / "prefs.json", bad);
    KeyValueStore::Reload();
    Log::Clear();
    EXPECT_EQ(KeyValueStore::GetInt("coins", -1), -1);
    EXPECT_TRUE(Log::Contains("damaged"));
    EXPECT_EQ(testutil::ReadText(tmp_ / "prefs.json.damaged"), bad);
    KeyValueStore::SetInt("coins", 9);  // writes a good file over the damaged one
    EXPECT_EQ(OnDisk()["coins"], 9);
  }
}

TEST_F(KeyValueStoreTest, FailedWriteKeepsTheLastGoodFile) {
  KeyValueStore::SetInt("level", 4);
  std::string before = testutil::ReadText(tmp_ / "prefs.json");
  {
    FileSizeLimit limit(before.size() + 8);
    KeyValueStore::SetString("big", std::string(5000, 'b'));
  }
  EXPECT_EQ(testutil::ReadText(tmp_ / "prefs.json"), before);
  EXPECT_TRUE(NoTempFilesIn(tmp_.path()));
  // The running game still sees the value it set.
  EXPECT_EQ(KeyValueStore::GetString("big").size(), 5000u);

  // The file's place taken by a folder: sets fail, nothing crashes, the folder stays.
  std::filesystem::remove(tmp_ / "prefs.json");
  std::filesystem::create_directory(tmp_ / "prefs.json");
  KeyValueStore::Reload();
  Log::Clear();
  KeyValueStore::SetInt("level", 5);
  EXPECT_TRUE(Log::Contains("prefs.json"));
  EXPECT_EQ(KeyValueStore::GetInt("level"), 5);
  EXPECT_TRUE(std::filesystem::is_directory(tmp_ / "prefs.json"));
}

TEST_F(KeyValueStoreTest, LoadingSweepsTheTemporaryFilesOfKilledWrites) {
  KeyValueStore::SetInt("level", 3);
  // A writer killed between creating its temporary file and renaming it leaves
  // "prefs.json.tmp.<pid>.<n>" behind. One of a process that has ended is litter; one of a
  // process still running may be about to be renamed and stays.
  pid_t dead = fork();
  if (dead == 0) _exit(0);
  waitpid(dead, nullptr, 0);
  int hold[2];
  ASSERT_EQ(pipe(hold), 0);
  pid_t alive = fork();
  if (alive == 0) {
    char c;
    close(hold[1]);
    (void)!read(hold[0], &c, 1);  // until the parent closes its end
    _exit(0);
  }
  close(hold[0]);
  const std::string deadTmp = "prefs.json.tmp." + std::to_string(dead) + ".0";
  const std::string liveTmp = "prefs.json.tmp." + std::to_string(alive) + ".3";
  testutil::WriteText(tmp_ / deadTmp, "{\"level\": 9");
  testutil::WriteText(tmp_ / liveTmp, "{\"level\": 8}");
  testutil::WriteText(tmp_ / "prefs.json.backup", "not ours");

  KeyValueStore::Reload();
  EXPECT_EQ(KeyValueStore::GetInt("level"), 3);
  const auto files = testutil::List(tmp_.path());
  EXPECT_THAT(files, ::testing::Not(::testing::Contains(deadTmp)));
  EXPECT_THAT(files, ::testing::Contains(liveTmp));
  EXPECT_THAT(files, ::testing::Contains("prefs.json.backup"));
  close(hold[1]);
  waitpid(alive, nullptr, 0);
}

class DeviceIdTest : public ::testing::Test {
 protected:
  TempDir tmp_;
  ScopedEnv data_{"TWINROLL_DATA_DIR", tmp_.path()};
  ScopedEnv id_{"TWINROLL_DEVICE_ID", std::nullopt};
};

TEST_F(DeviceIdTest, SaltedHashOfTheMachineId) {
  testutil::WriteText(tmp_ / "machine-id", "0123456789abcdef0123456789abcdef\n");
  std::string id = DeviceIdFrom(tmp_ / "machine-id");
  EXPECT_EQ(id, Sha256::Hex("twinroll-device:0123456789abcdef0123456789abcdef"));
  EXPECT_THAT(id, ::testing::Not(HasSubstr("0123456789abcdef0123456789abcdef")));
  EXPECT_EQ(DeviceIdFrom(tmp_ / "machine-id"), id);

  // The real device.
  std::string real = DeviceId();
  EXPECT_TRUE(std::regex_match(real, std::regex("[0-9a-f]{64}|[0-9a-f-]{36}"))) << real;
  EXPECT_EQ(DeviceId(), real);
  std::string machine = testutil::ReadText("/etc/machine-id");
  if (!machine.empty()) {
    machine.erase(machine.find_last_not_of("\n") + 1);
    EXPECT_THAT(real, ::testing::Not(HasSubstr(machine)));
  }
}

TEST_F(DeviceIdTest, EnvironmentOverrideWins) {
  ScopedEnv id("TWINROLL_DEVICE_ID", std::string("test-device-7"));
  EXPECT_EQ(DeviceId(), "test-device-7");
  EXPECT_EQ(DeviceIdFrom(tmp_ / "missing"), "test-device-7");
}

TEST_F(DeviceIdTest, NoMachineIdFallsBackToAStoredUuid) {
  std::regex uuid4("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::string id = DeviceIdFrom(tmp_ / "missing");
  EXPECT_TRUE(std::regex_match(id, uuid4)) << id;
  EXPECT_EQ(DeviceIdFrom(tmp_ / "missing"), id);
  EXPECT_EQ(testutil::ReadText(tmp_ / "device_id"), id + "\n");
  // An empty machine-id file counts as none.
  testutil::WriteText(tmp_ / "empty-id", "\n");
  EXPECT_EQ(DeviceIdFrom(tmp_ / "empty-id"), id);

  // A damaged stored id is replaced by a fresh one.
  testutil::WriteText(tmp_ / "device_id", "not a uuid");
  std::string fresh = DeviceIdFrom(tmp_ / "missing");
  EXPECT_TRUE(std::regex_match(fresh, uuid4)) << fresh;
  EXPECT_NE(fresh, id);
  EXPECT_EQ(DeviceIdFrom(tmp_ / "missing"), fresh);
}
