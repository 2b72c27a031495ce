/*
 * Gives the test program a private temporary data directory and each test a fresh engine. The
 * directory is made, and the environment variables that point to it are set, during static
 * initialisation, before a test can run. Test::SetUp then empties the directory, reloads the
 * key-value store and clears the log before it builds an engine with an empty loaded scene;
 * TearDown destroys that engine.
 */
#include "Env.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "foundation/AudioManager.h"
#include "foundation/EventDispatcher.h"
#include "foundation/GameConfiguration.h"
#include "foundation/GameData.h"
#include "foundation/Haptics.h"
#include "foundation/SaveGameManager.h"
#include "foundation/ServiceStandIns.h"
#include "foundation/ToastMgr.h"
#include "foundation/UIManager.h"
#include "platform/data/KeyValueStore.h"

namespace f2 {
namespace fs = std::filesystem;

namespace {
struct DirHolder {
  std::string path;
  pid_t owner = 0;
  DirHolder() {
    // mkdtemp writes the final name over the X characters, so it needs this writable string.
    std::string tmpl = (fs::temp_directory_path() / "tr_foundation2_XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    path = tmpl;
    owner = getpid();
    setenv("TWINROLL_DATA_DIR", path.c_str(), 1);
    setenv("TWINROLL_DEVICE_ID", "foundation2-device", 1);
    unsetenv("TWINROLL_OFFLINE");
  }
  ~DirHolder() {
    // A forked child that exits normally runs this destructor too; the process check keeps it from
    // deleting the parent's directory.
    if (getpid() != owner) return;
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};
// A local static is built on first use, so the path is ready whichever static initialiser asks
// first.
DirHolder& Holder() {
  static DirHolder h;
  return h;
}
// Forces the holder into being before main, so the variables are set even if no test has called
// ResetWorld yet.
const bool kInit = (Holder(), true);
}  // namespace

void ResetWorld() {
  // Set again for each test, in case the last one pointed the variable elsewhere.
  setenv("TWINROLL_DATA_DIR", Holder().path.c_str(), 1);
  std::error_code ec;
  for (auto& entry : fs::directory_iterator(Holder().path, ec)) fs::remove_all(entry.path(), ec);
  // Must follow the deletion, or values from the last test's files would be read back.
  engine::KeyValueStore::Reload();
  engine::Log::Clear();
}

void RegisterTypes() {
  static bool done = false;
  if (done) return;
  done = true;
}

std::unique_ptr<engine::Engine> MakeEngine(const std::string& scene) {
  auto e = std::make_unique<engine::Engine>();
  // The foundation is tested against its stand-ins, not the gameplay layer linked in here.
  GameTool::FoundationServices::ResetToStandIns();
  e->scenes().RegisterBuilder(scene, [](engine::Scene&, const engine::BuildEntry&, std::string&) { return true; });
  e->scenes().LoadScene(scene);
  return e;
}

void Run(engine::Engine& e, double seconds, float dt) {
  // Rounds to the nearest whole frame: at 1/60 s, 0.45 s is 27 frames, while 0.06 s is 3.6 and
  // becomes 4.
  int frames = static_cast<int>(seconds / dt + 0.5);
  for (int i = 0; i < frames; ++i) e.Frame(dt);
}

size_t CountLog(const std::string& needle) {
  size_t n = 0;
  // Counts lines, so a line that holds the text twice adds one.
  for (auto& l : engine::Log::Lines())
    if (l.text.find(needle) != std::string::npos) ++n;
  return n;
}

void Test::SetUp() {
  RegisterTypes();
  ResetWorld();
  engine_ = MakeEngine();
}

void Test::TearDown() {
  engine_.reset();
}

engine::Object* Test::Make(const std::string& name, engine::Transform* parent) {
  return engine().scenes().activeScene()->CreateObject(name, parent);
}

}  // namespace f2
