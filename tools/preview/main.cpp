// twinroll-preview: renders one scene off-screen and writes a PNG, for looking at art and
// levels without a window.
//
//   twinroll-preview --scene NAME|INDEX --out FILE.png [--x X --y Y --size S] [--seconds S]
//   twinroll-preview --file scenes/ArtTest.json --out FILE.png ...
//
// --scene loads a build-list entry; --file loads any scene file (relative to the assets
// folder, or absolute) as a scene of its own, outside the build list. The scene runs for
// --seconds (default 0.5) at 1/60 s a frame. --x/--y move the main camera and --size sets
// its orthographic size; they are applied before every frame, so they win over a camera
// that follows something. --width/--height set the picture size (default 1280x720).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/VersionInfo.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/SceneLoader.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"

using namespace engine;

namespace {

void Usage() {
  std::printf(
      "usage: twinroll-preview (--scene NAME|INDEX | --file SCENE.json) --out FILE.png\n"
      "                        [--x X --y Y] [--size S] [--seconds S] [--width W --height H]\n");
}

constexpr const char* kFileScene = "Preview";

}  // namespace

int main(int argc, char** argv) {
  std::string scene, file, out;
  double seconds = 0.5, x = 0, y = 0, size = 0, width = 1280, height = 720;
  bool hasX = false, hasY = false;
  app::CommandLine cl(argc, argv);
  while (cl.Next()) {
    const std::string& a = cl.flag();
    if (a == "--scene") scene = cl.Value();
    else if (a == "--file") file = cl.Value();
    else if (a == "--out") out = cl.Value();
    else if (a == "--x") { x = cl.Number(-1e6, 1e6); hasX = true; }
    else if (a == "--y") { y = cl.Number(-1e6, 1e6); hasY = true; }
    else if (a == "--size") size = cl.Number(0.01, 1e5);
    else if (a == "--seconds") seconds = cl.Number(0, 3600);
    else if (a == "--width") width = cl.Number(64, 8192);
    else if (a == "--height") height = cl.Number(64, 8192);
    else if (a == "--version") { std::fputs(app::VersionReport("twinroll-preview").c_str(), stdout); return 0; }
    else if (a == "--help" || a == "-h") { Usage(); return 0; }
    else { std::fprintf(stderr, "unknown argument '%s'\n", a.c_str()); Usage(); return 2; }
  }
  if (out.empty() || scene.empty() == file.empty()) {
    std::fprintf(stderr, "give --out and exactly one of --scene or --file\n");
    Usage();
    return 2;
  }

  // A preview never touches a player's files.
  if (!std::getenv("TWINROLL_DATA_DIR")) {
    char tmpl[] = "/tmp/twinroll-preview-XXXXXX";
    if (char* d = mkdtemp(tmpl)) setenv("TWINROLL_DATA_DIR", d, 1);
  }
  if (!std::getenv("TWINROLL_DEVICE_ID")) setenv("TWINROLL_DEVICE_ID", "preview-device", 1);

  app::GameOptions o;
  o.headless = true;
  o.offscreenRender = true;
  o.width = static_cast<int>(width);
  o.height = static_cast<int>(height);
  o.startScene = scene;  // empty with --file: build index 0, replaced below
  app::Game game;
  if (!game.Init(o)) return 1;
  Engine& e = game.engine();

  if (!file.empty()) {
    std::string loadError;
    e.scenes().RegisterBuilder(kFileScene, [file, &loadError](Scene& s, const BuildEntry&, std::string& error) {
      std::vector<std::string> errors;
      if (LoadSceneFile(s, file, errors)) return true;
      error = errors.empty() ? file + ": could not be loaded" : errors.front();
      for (const std::string& line : errors) std::fprintf(stderr, "%s\n", line.c_str());
      loadError = error;
      return false;
    });
    // Whatever the start scene left behind to persist is not part of the picture; it goes
    // before the file's scene loads, so the file's own managers (GameData, say) are the ones
    // its pages find.
    for (Object* root : e.scenes().persistentScene().RootObjects()) Object::Destroy(root);
    game.Step(0.f);
    e.scenes().LoadScene(kFileScene);
    if (!loadError.empty()) return 1;
  }

  auto placeCamera = [&]() {
    Camera* cam = Camera::main();
    if (!cam) return;
    Vec3 p = cam->object()->transform().position();
    if (hasX) p.x = static_cast<float>(x);
    if (hasY) p.y = static_cast<float>(y);
    cam->object()->transform().SetPosition(p);
    if (size > 0) cam->orthographicSize = static_cast<float>(size);
  };

  const double dt = 1.0 / 60.0;
  const long frames = std::max(1L, std::lround(seconds / dt));
  for (long f = 0; f < frames && !e.quitRequested(); ++f) {
    placeCamera();
    game.Step(static_cast<float>(dt));
  }
  placeCamera();
  game.Step(static_cast<float>(dt));
  if (!game.Screenshot(out)) {
    std::fprintf(stderr, "could not write %s\n", out.c_str());
    return 1;
  }
  std::printf("%s\n", out.c_str());
  return 0;
}
