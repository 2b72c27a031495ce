// Sprite files: a sprite is addressed by name ("coin", "ui/button") and lives in the
// sprites folder as name.svg or name.png. This finds the file and its natural size
// without a renderer, so sizes and aspect ratios work headless too.
#pragma once
#include <string>

namespace engine {

struct SpriteInfo {
  std::string path;   // full path of the file
  bool svg = false;
  float width = 0;    // natural size in pixels (SVG: width/height or viewBox)
  float height = 0;
  float aspect() const { return height > 0 ? width / height : 1.f; }
};

class SpriteAssets {
 public:
  /// Info of a sprite, or null when no file of that name exists. Results are cached.
  static const SpriteInfo* Find(const std::string& name);
  /// Folder holding the sprites (default: sprites/ in the assets folder, platform/core/AssetRoot.h).
  static void SetRoot(const std::string& folder);
  static const std::string& Root();
};

}  // namespace engine
