// Sprite files: a sprite is addressed by name ("coin", "ui/button") and lives in the
// sprites folder as name.svg or name.png. This finds the file and its natural size
// without a renderer, so sizes and aspect ratios work headless too.
//
// Pictures that never touch the disk (downloaded icons, say) are named "memory:<key>" and
// held in memory as PNG or JPEG bytes: AddPicture registers one, and the name then draws
// like any sprite.
#pragma once
#include <memory>
#include <string>

namespace engine {

struct SpriteInfo {
  std::string path;   // full path of the file
  bool svg = false;
  float width = 0;    // natural size in pixels (SVG: width/height or viewBox)
  float height = 0;
  float aspect() const { return height > 0 ? width / height : 1.f; }
  /// A picture held in memory (PNG or JPEG bytes); `path` is then its name.
  std::shared_ptr<const std::string> bytes;
};

class SpriteAssets {
 public:
  /// Info of a sprite, or null when no file of that name exists. Results are cached.
  static const SpriteInfo* Find(const std::string& name);
  /// Folder holding the sprites (default: sprites/ in the assets folder, platform/core/AssetRoot.h).
  static void SetRoot(const std::string& folder);
  static const std::string& Root();

  /// Prefix of the names of pictures held in memory.
  static constexpr const char* kMemoryPrefix = "memory:";
  /// At most this many pictures are held in memory; more are refused (logged).
  static constexpr size_t kMaxMemoryPictures = 256;
  /// At most this many bytes per picture.
  static constexpr size_t kMaxMemoryPictureBytes = 8u << 20;
  /// Holds PNG or JPEG `bytes` of natural size `width` x `height` under `name` (which must
  /// start with kMemoryPrefix); a picture of the same name is replaced. False, logged, for a
  /// name without the prefix, an empty or oversized picture, or a full table.
  static bool AddPicture(const std::string& name, std::string bytes, float width, float height);
  /// Lets a picture held in memory go (a renderer that drew it keeps its texture until it
  /// is evicted). Nothing happens for an unknown name.
  static void RemovePicture(const std::string& name);
};

}  // namespace engine
