// A headless game that loads a fuzzed scene file and runs a few frames of it. Every
// component type of the game is registered, so every field reader is reachable.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/Game.h"
#include "platform/core/Scene.h"
#include "platform/data/DataDir.h"
#include "platform/data/SceneLoader.h"

namespace fuzz {

/// Points the assets folder at a copy whose entries link to the shipped assets, except that
/// prefabs/ is a real folder (of links, for a fuzzed prefab to be written into) and the sound
/// book is empty (rendering every sound under the sanitizers takes most of a minute).
/// Returns the copy's prefabs folder.
inline std::string MirrorAssets() {
  namespace fs = std::filesystem;
  const fs::path shipped = engine::AssetsDir();
  const fs::path mirror = TempFolder("assets");
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(shipped, ec)) {
    const auto name = e.path().filename();
    if (name != "prefabs" && name != "sounds") fs::create_directory_symlink(e.path(), mirror / name, ec);
  }
  fs::create_directory(mirror / "prefabs", ec);
  for (const auto& e : fs::directory_iterator(shipped / "prefabs", ec)) {
    if (e.is_directory()) fs::create_directory_symlink(e.path(), mirror / "prefabs" / e.path().filename(), ec);
    else fs::create_symlink(e.path(), mirror / "prefabs" / e.path().filename(), ec);
  }
  fs::create_directory(mirror / "sounds", ec);
  WriteFile((mirror / "sounds" / "recipes.json").string(), R"({"format": 1, "instruments": {}, "sounds": {}})");
  setenv("TWINROLL_ASSETS", mirror.c_str(), 1);
  return (mirror / "prefabs").string();
}

class SceneHarness {
 public:
  SceneHarness() {
    prefabs_ = MirrorAssets();
    app::GameOptions o;
    o.headless = true;
    game_.Init(o);
    game_.engine().scenes().RegisterBuilder("Fuzz", [this](engine::Scene& scene, const engine::BuildEntry&,
                                                             std::string& error) {
      std::vector<std::string> errors;
      bool ok = engine::LoadSceneText(scene, "fuzz.json", text_, errors);
      if (!errors.empty()) error = errors.front();
      return ok;
    });
  }

  const std::string& prefabsFolder() const { return prefabs_; }

  /// Loads `text` as the only scene and runs `frames` frames.
  void Run(std::string text, int frames) {
    text_ = std::move(text);
    game_.engine().scenes().LoadScene("Fuzz");
    for (int i = 0; i < frames; ++i) game_.Step(1.f / 60.f);
  }

 private:
  std::string prefabs_;
  app::Game game_;
  std::string text_;
};

}  // namespace fuzz
