// The headless simulator: runs the game at a fixed frame time from an input script and
// prints a JSON report. See docs/simulator.md.
#include "platform/services/WallClock.h"
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ComponentTypes.h"
#include "Report.h"
#include "SaveFlags.h"
#include "Script.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/VersionInfo.h"
#include "platform/core/Random.h"
#include "platform/data/DataDir.h"
#include "platform/input/InputSource.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "services/HouseAdSdk.h"
#include "services/ServiceHub.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

void Usage() {
  std::printf(
      "usage: twinroll-sim [--scene INDEX|NAME] [--script FILE] [--seconds S] [--dt SECONDS]\n"
      "                    [--seed N] [--report FILE] [--shots DIR --shot-every N] [--timing]\n"
      "                    [--save FIELD=VALUE]... [--width W --height H]\n"
      "                    [--clock 2027-01-01T10:00:00Z]\n"
      "       twinroll-sim --components\n"
      "       twinroll-sim --version\n");
}

// The screen point of a named object: a UI rect's centre, or a world object seen by the camera.
bool Locate(Engine& e, const std::string& name, Vec2& out) {
  // The lookup happens when the action is played, so the point reflects where the object is in
  // that frame.
  Object* o = e.Find(name);
  if (!o) return false;
  // Tried before the camera because a UI rect already knows its place on the screen and needs no
  // projection.
  if (auto* rt = o->GetComponent<RectTransform>()) {
    out = rt->ScreenRect().Center();
    return true;
  }
  // Without a main camera a world object has no screen point; the function then returns false and
  // leaves `out` as it was.
  if (Camera* cam = Camera::main()) {
    out = cam->WorldToScreenPoint(o->transform().position());
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Taken before any other work so that the first-frame timing includes start-up.
  const auto mainStart = std::chrono::steady_clock::now();
  // SIGTERM (or SIGINT) ends the run after the frame in flight, with its report.
  app::InstallTerminationHandler();
  std::string scene, scriptFile, reportFile, shotsDir;
  std::optional<double> clockStart;
  // Zero in shotEvery, width and height means the flag was not given; the ranges passed to their
  // parsers start above zero. The seed is held as a double, and its limit of 9.0e15 lies below
  // 2^53, so every whole seed in range is exact.
  double seconds = 10, dt = 1.0 / 60.0, seed = 20261222, shotEvery = 0, width = 0, height = 0;
  bool timing = false, components = false;
  std::vector<std::string> saves;
  app::CommandLine cl(argc, argv);
  while (cl.Next()) {
    const std::string& a = cl.flag();
    if (a == "--scene") scene = cl.Value();
    else if (a == "--script") scriptFile = cl.Value();
    else if (a == "--report") reportFile = cl.Value();
    else if (a == "--shots") shotsDir = cl.Value();
    else if (a == "--seconds") seconds = cl.Number(0, 36000);
    else if (a == "--dt") dt = cl.Number(1e-4, 1);
    else if (a == "--seed") seed = cl.Number(0, 9.0e15);
    else if (a == "--shot-every") shotEvery = cl.Number(1, 1e9);
    else if (a == "--timing") timing = true;
    else if (a == "--width") width = cl.Number(320, 8192);
    else if (a == "--height") height = cl.Number(240, 8192);
    else if (a == "--version") { std::fputs(app::VersionReport("twinroll-sim").c_str(), stdout); return 0; }
    else if (a == "--save") saves.push_back(cl.Value());
    else if (a == "--clock") {
      std::string v = cl.Value();
      int y, mo, d, h, mi, sec;
      engine::services::CivilTime t;
      // All six numbers must have been read before MakeCivilTime is called; the short circuit
      // keeps it from using integers that sscanf left unset.
      if (std::sscanf(v.c_str(), "%d-%d-%dT%d:%d:%dZ", &y, &mo, &d, &h, &mi, &sec) != 6 ||
          !engine::services::MakeCivilTime(y, mo, d, h, mi, sec, t)) {
        std::fprintf(stderr, "--clock: '%s' is not a time like 2027-01-01T10:00:00Z\n", v.c_str());
        return 2;
      }
      clockStart = static_cast<double>(t.seconds);
    }
    else if (a == "--components") components = true;
    else if (a == "--help" || a == "-h") { Usage(); return 0; }
    else { std::fprintf(stderr, "unknown argument '%s'\n", a.c_str()); Usage(); return 2; }
  }

  // Answered before the data folder is set up and the game created, since the type list needs
  // neither.
  if (components) {
    std::printf("%s\n", sim::ComponentTypes().dump(1).c_str());
    return 0;
  }

  // The script is parsed before anything is put on disk, so a bad one can exit with code 2 and
  // leave nothing to remove.
  std::vector<sim::Action> actions;
  if (!scriptFile.empty()) {
    std::ifstream in(scriptFile, std::ios::binary);
    if (!in) { std::fprintf(stderr, "cannot read script %s\n", scriptFile.c_str()); return 2; }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string err;
    if (!sim::ParseScript(ss.str(), actions, err)) {
      std::fprintf(stderr, "script %s: %s\n", scriptFile.c_str(), err.c_str());
      return 2;
    }
  }

  // A run never touches a player's files: a fresh data folder unless one is given.
  std::string tmpData;
  // With a folder given by the caller, tmpData stays empty, and that is what later keeps the
  // folder from being deleted.
  if (!std::getenv("TWINROLL_DATA_DIR")) {
    char tmpl[] = "/tmp/twinroll-sim-XXXXXX";
    // mkdtemp replaces the X's in place, which is why the template is a writable array and not a
    // string literal.
    if (char* d = mkdtemp(tmpl)) {
      tmpData = d;
      // Has to be set before the save overrides are written and the game starts, so that both work
      // in the same folder.
      setenv("TWINROLL_DATA_DIR", d, 1);
      SetDiskFlushes(false);  // the folder goes at the end of the run: nothing to keep
    }
  }
  // A fixed id makes runs on different machines start alike, unless the caller has set one.
  if (!std::getenv("TWINROLL_DEVICE_ID")) setenv("TWINROLL_DEVICE_ID", "sim-device", 1);

  // The saved progress the run starts from, in the data folder before the first scene loads.
  if (std::string err; !sim::WriteSaveOverrides(saves, err)) {
    std::fprintf(stderr, "%s\n", err.c_str());
    // This exit comes before the normal clean-up at the end, so the temporary folder is removed
    // here. The error_code form reports a failed removal through `ec` instead of throwing.
    if (!tmpData.empty()) {
      std::error_code ec;
      fs::remove_all(tmpData, ec);
    }
    return 2;
  }

  if (!shotsDir.empty()) {
    std::error_code ec;
    fs::create_directories(shotsDir, ec);
    // At the default frame time this is one picture per second of game. It also keeps the divisor
    // of the modulo in the frame loop from being zero.
    if (shotEvery <= 0) shotEvery = 60;
  }

  app::GameOptions o;
  o.headless = true;
  // Drawing is switched on only when a picture is wanted, either by --shots or by a shot action
  // anywhere in the script.
  o.offscreenRender = !shotsDir.empty() ||
                      std::any_of(actions.begin(), actions.end(), [](auto& x) { return x.kind == sim::Action::Kind::Shot; });
  o.seed = static_cast<uint64_t>(seed);
  o.clockStart = clockStart;
  o.startScene = scene;
  if (width > 0) o.width = static_cast<int>(width);  // the screen the shots are drawn at
  if (height > 0) o.height = static_cast<int>(height);
  app::Game game;
  if (!game.Init(o)) return 1;
  Engine& e = game.engine();
  ScriptedInputSource& in = *game.script();

  // Rounded, not truncated, because the quotient may land just under a whole number: 10 s at 1/60
  // must give 600 frames, not 599. The lower limit of --dt rules out a division by zero.
  const int64_t totalFrames = static_cast<int64_t>(std::llround(seconds / dt));
  size_t next = 0;
  // Pointers pressed by taps in the current frame, waiting to be let go at the start of the next
  // one.
  std::vector<std::pair<int, Vec2>> tapsToRelease;
  bool ended = false;
  int64_t frame = 0;
  auto loopStart = std::chrono::steady_clock::now();
  for (; frame < totalFrames && !ended && !e.quitRequested() && !app::TerminationRequested(); ++frame) {
    // Computed from the frame number instead of being summed, so rounding errors do not build up
    // over a long run.
    double t = static_cast<double>(frame) * dt;
    // Releases come before the new actions. A tap is therefore held for exactly one Step, and a
    // second tap with the same finger in the next frame is seen as a release followed by a press.
    for (auto& [id, p] : tapsToRelease) in.PointerUp(id, p);
    tapsToRelease.clear();
    // An action runs in the first frame whose time has reached it: at 1/60 s per frame, one at
    // 0.02 waits for frame 2 (0.033). The small slack stops rounding from delaying an action that
    // falls exactly on a frame. `next` only moves forward, which relies on the list being sorted
    // by time.
    while (next < actions.size() && actions[next].t <= t + 1e-9) {
      const sim::Action& a = actions[next++];
      switch (a.kind) {
        case sim::Action::Kind::Key: in.PressKey(a.key, a.down); break;
        case sim::Action::Kind::PointerDown: in.PointerDown(a.pointer, a.pos); break;
        case sim::Action::Kind::PointerMove: in.PointerMove(a.pointer, a.pos); break;
        case sim::Action::Kind::PointerUp: in.PointerUp(a.pointer, a.pos); break;
        case sim::Action::Kind::Tap: {
          Vec2 p;
          if (Locate(e, a.target, p)) {
            in.PointerDown(a.pointer, p);
            tapsToRelease.emplace_back(a.pointer, p);
          } else {
            // A missing target is logged and the run goes on, so the failure shows up in the
            // report's log.
            Log::Error("sim: tap target '" + a.target + "' not found");
          }
          break;
        }
        case sim::Action::Kind::Shot:
          if (!game.Screenshot(a.file)) Log::Error("sim: could not save screenshot " + a.file);
          break;
        case sim::Action::Kind::Advert:
          ::services::ServiceHub::Current().adSdk().Answer(a.watch ? ::services::AdAnswer::Watch : ::services::AdAnswer::Close);
          break;
        // This break leaves only the switch; other actions due in the same frame are still played
        // before the loop ends.
        case sim::Action::Kind::End: ended = true; break;
      }
    }
    // Leaves before Step and before the counter goes up, so the frame that holds the end action is
    // not counted. With an end at 1 s and 1/60 s frames, frames 0 to 59 are played and the report
    // says 60.
    if (ended) break;
    game.Step(static_cast<float>(dt));
    if (timing && frame == 0) {
      // When the first frame was done: on the monotonic clock (a launcher that noted when
      // it started the process takes the difference) and since main() began.
      const auto now = std::chrono::steady_clock::now();
      std::fprintf(stderr, "timing: first frame done at monotonic %.6f s, %.1f ms after main() began\n",
                   std::chrono::duration<double>(now.time_since_epoch()).count(),
                   std::chrono::duration<double, std::milli>(now - mainStart).count());
    }
    // Counted from one, so the number in the name is the number of frames stepped so far: with an
    // interval of 60 the first file is frame_000060.png.
    if (!shotsDir.empty() && (frame + 1) % static_cast<int64_t>(shotEvery) == 0) {
      char name[64];
      std::snprintf(name, sizeof name, "/frame_%06lld.png", static_cast<long long>(frame + 1));
      game.Screenshot(shotsDir + name);
    }
  }

  if (timing) {
    // Wall-clock speed of the frame loop alone (start-up excluded); stderr only, so the
    // report stays the same from run to run.
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - loopStart).count();
    // Uses the frames really played, which can be fewer than asked for when the run ended early.
    double played = static_cast<double>(frame) * dt;
    std::fprintf(stderr, "timing: %lld frames, %.2f s of game in %.3f s of wall time: %.0fx real time\n",
                 static_cast<long long>(frame), played, wall, wall > 0 ? played / wall : 0.0);
  }
  // Reached however the loop ended, so a run cut short by a signal, a quit request or an end
  // action still gets its report. `frame` then equals the number of completed steps.
  std::string report = sim::BuildReport(game, frame, static_cast<double>(frame) * dt);
  if (!reportFile.empty()) {
    std::ofstream out(reportFile, std::ios::binary);
    out << report << "\n";
    // One test after the write also covers a file that could not be opened, since the stream stays
    // in its failed state.
    if (!out) { std::fprintf(stderr, "cannot write report %s\n", reportFile.c_str()); return 1; }
  } else {
    std::printf("%s\n", report.c_str());
  }
  WaitForPendingFlushes();  // the saves of the run reach the disk before it ends
  // Must follow the wait above, so that no pending flush is still working on files in the folder
  // being deleted.
  if (!tmpData.empty()) {
    std::error_code ec;
    fs::remove_all(tmpData, ec);
  }
  return 0;
}
