/*
 * Gives the test program a private data directory and device identifier through environment
 * variables, with helpers to reset that world, build an engine and look into save files. The
 * directory holder is created during static initialisation, so both variables are in place before
 * the tests start. The file helpers join names to the holder's path, not to the variable, so they
 * still work while a test points the variable elsewhere.
 */
#include "FoundationTestEnv.h"

#include <unistd.h>

namespace foundation_test {
namespace fs = std::filesystem;

namespace {
struct DirHolder {
  std::string path;
  pid_t owner = 0;
  DirHolder() {
    std::string tmpl = (fs::temp_directory_path() / "tr_foundation_XXXXXX").string();
    // mkdtemp fills in the X's inside tmpl itself, so path can be copied only after this call.
    if (!mkdtemp(tmpl.data())) std::abort();
    path = tmpl;
    owner = getpid();
    setenv("TWINROLL_DATA_DIR", path.c_str(), 1);
    setenv("TWINROLL_DEVICE_ID", kDeviceId, 1);
  }
  ~DirHolder() {
    if (getpid() != owner) return;  // a forked child leaves the directory to its parent
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};
// The local static is built on the first call, so TestDataDir() also works from another file's
// static initialisers.
DirHolder& Holder() {
  static DirHolder h;
  return h;
}
// Set the environment before any test (and before any engine code reads it).
const bool kInit = (Holder(), true);
}  // namespace

const std::string& TestDataDir() { return Holder().path; }

void ResetWorld() {
  // Tests may redirect either variable, so both are set again here.
  setenv("TWINROLL_DATA_DIR", TestDataDir().c_str(), 1);
  setenv("TWINROLL_DEVICE_ID", kDeviceId, 1);
  std::error_code ec;
  for (auto& entry : fs::directory_iterator(TestDataDir(), ec)) fs::remove_all(entry.path(), ec);
  engine::Log::Clear();
}

std::unique_ptr<engine::Engine> MakeEngine(const std::string& scene) {
  auto e = std::make_unique<engine::Engine>();
  e->scenes().RegisterBuilder(scene, [](engine::Scene&, const engine::BuildEntry&, std::string&) { return true; });
  e->scenes().LoadScene(scene);
  return e;
}

GameData* MakeGameData(engine::Engine& e, const std::string& name) {
  return e.scenes().activeScene()->CreateObject(name)->AddComponent<GameData>();
}

std::string ReadRaw(const std::string& fileName) {
  std::ifstream in(TestDataDir() + "/" + fileName, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteRaw(const std::string& fileName, const std::string& bytes) {
  std::ofstream out(TestDataDir() + "/" + fileName, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool FileExists(const std::string& fileName) { return fs::exists(TestDataDir() + "/" + fileName); }

std::string ReadPlain(const std::string& fileName) {
  std::string bytes = ReadRaw(fileName);
  // Scrambling is an exclusive-or, so applying it again with the same key gives the text back.
  AFramework::SaveGameManager::SimpleEncrypt(bytes, kDeviceId);
  return bytes;
}

void WritePlain(const std::string& fileName, const std::string& plain, const std::string& key) {
  std::string bytes = plain;
  AFramework::SaveGameManager::SimpleEncrypt(bytes, key);
  WriteRaw(fileName, bytes);
}

}  // namespace foundation_test
