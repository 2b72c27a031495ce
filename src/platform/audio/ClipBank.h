// The clip bank: every sound and music track of the game, synthesised from the recipes in
// assets/sounds/recipes.json when the game starts.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundRecipe.h"

namespace engine {

class ClipBank {
 public:
  /// assets/sounds/recipes.json under the assets folder (platform/core/AssetRoot.h).
  static std::string DefaultRecipePath();

  /// Reads and renders a recipe file. On failure logs and returns false; the bank keeps
  /// whatever it held before.
  bool LoadFile(const std::string& path);
  /// Threads used by Render (0: as many as the machine has, at most 8).
  void SetThreads(int n) { threads_ = n; }
  /// Parses and renders recipes given as JSON text.
  bool LoadJson(const std::string& text, std::string* error = nullptr);
  /// Renders a parsed book (on several threads; the result does not depend on their number).
  /// threads < 0 uses SetThreads' value.
  void Render(const RecipeBook& book, int threads = -1);
  /// Adds or replaces one clip.
  void Add(AudioClip clip);

  /// The clip of that name, or null.
  const AudioClip* Get(std::string_view name) const;
  bool Has(std::string_view name) const { return Get(name) != nullptr; }
  std::vector<std::string> Names() const;
  size_t size() const { return clips_.size(); }
  bool loaded() const { return loaded_; }
  /// Names of the game's sounds and music (SoundNames.h) that have no clip.
  std::vector<std::string> MissingNames() const;
  /// Wall-clock seconds the last Render took.
  double renderSeconds() const { return renderSeconds_; }
  /// Wall-clock seconds the last LoadFile took (reading, parsing and rendering).
  double loadSeconds() const { return loadSeconds_; }

 private:
  std::map<std::string, AudioClip, std::less<>> clips_;
  double renderSeconds_ = 0;
  double loadSeconds_ = 0;
  int threads_ = 0;
  bool loaded_ = false;
};

}  // namespace engine
