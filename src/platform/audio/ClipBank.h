// The clip bank: every sound and music track of the game, made from the recipes in
// assets/sounds/recipes.json.
//
// Reading the recipes makes every clip known by name, channels and length; no sample is
// rendered then. A clip's samples are made on first need (Load): read from the clip cache
// when it holds this version of the recipe, else synthesised and written to the cache. So
// each recipe version is synthesised once per cache, and a device that needs only lengths
// (the null device of tests and the simulator) never synthesises anything.
//
// Cache files: <cache>/<name>-<fingerprint>.pcm, a small header and the 16-bit samples;
// a clip's files of other versions are removed when a new one is written.
#pragma once
#include <atomic>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundRecipe.h"

namespace engine {

class ClipBank {
 public:
  ClipBank() = default;
  // Clips point into the bank's own recipes: it moves but is not copied.
  ClipBank(ClipBank&&) = default;
  ClipBank& operator=(ClipBank&&) = default;
  ClipBank(const ClipBank&) = delete;
  ClipBank& operator=(const ClipBank&) = delete;

  /// assets/sounds/recipes.json under the assets folder (platform/core/AssetRoot.h).
  static std::string DefaultRecipePath();

  /// Reads a recipe file. On failure logs and returns false; the bank keeps whatever it
  /// held before.
  bool LoadFile(const std::string& path);
  /// Reads recipes given as JSON text.
  bool LoadJson(const std::string& text, std::string* error = nullptr);
  /// Takes parsed recipes: their clips become known (by length) and replace clips of the
  /// same name.
  void SetRecipes(const RecipeBook& book);
  /// Folder of the clip cache; empty (the default) keeps no cache.
  void SetCacheDir(std::string dir) { cacheDir_ = std::move(dir); }
  const std::string& cacheDir() const { return cacheDir_; }

  /// Threads used by RenderAll (0: as many as the machine has, at most 8).
  void SetThreads(int n) { threads_ = n; }
  /// Renders the samples of every clip now, on several threads (the result does not
  /// depend on their number). threads < 0 uses SetThreads' value.
  void RenderAll(int threads = -1);
  /// Adds or replaces one clip (with its samples).
  void Add(AudioClip clip);

  /// The clip of that name, or null. Its samples may not be loaded: see Load.
  const AudioClip* Get(std::string_view name) const;
  /// The clip of that name with its samples (from memory, the cache, or rendered now), or null.
  const AudioClip* Load(std::string_view name);
  bool Has(std::string_view name) const { return Get(name) != nullptr; }
  /// Every clip name, in order.
  std::vector<std::string> Names() const;
  /// The names of the one-shot sounds, and of the music tracks (recipes marked "track").
  std::vector<std::string> SoundNames() const;
  std::vector<std::string> TrackNames() const;
  size_t size() const { return clips_.size(); }
  /// The recipes read so far.
  const RecipeBook& recipes() const { return book_; }
  bool loaded() const { return loaded_; }
  /// Clips whose samples are in memory.
  size_t samplesLoaded() const;
  /// Wall-clock seconds the last LoadFile took (reading and parsing).
  double loadSeconds() const { return loadSeconds_; }
  /// Wall-clock seconds the last RenderAll took.
  double renderSeconds() const { return renderSeconds_; }

  /// Writes to the cache folder every clip of `book` that it does not hold yet, without
  /// keeping any samples; stops early once `stop` is set. Touches no bank, so it may run
  /// on a worker thread. Returns the number of clips written.
  static int FillCache(const RecipeBook& book, const std::string& cacheDir, const std::atomic<bool>* stop = nullptr);
  /// Path of the cache file of a recipe.
  static std::string CachePath(const std::string& cacheDir, const SoundRecipe& recipe, int sampleRate);

 private:
  struct Entry {
    AudioClip clip;
    const SoundRecipe* recipe = nullptr;  // null for clips added whole
  };
  std::map<std::string, Entry, std::less<>> clips_;
  RecipeBook book_;
  std::string cacheDir_;
  double renderSeconds_ = 0;
  double loadSeconds_ = 0;
  int threads_ = 0;
  bool loaded_ = false;
};

}  // namespace engine
