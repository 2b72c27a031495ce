/*
 * Keeps clips by name and produces their samples as late as possible. SetRecipes stores each
 * recipe and a clip that has a shape but no samples; Load later fills in the samples from the
 * cache file or by rendering, and writes a fresh render back. RenderAll does the rendering for the
 * whole bank at once, and FillCache prepares files from a recipe book without a bank. Cache file
 * names carry a fingerprint of recipe and sample rate, so a changed recipe looks for a different
 * file.
 */
#include "platform/audio/ClipBank.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/audio/Synth.h"
#include "platform/core/AssetRoot.h"
#include "platform/core/Log.h"
#include "platform/data/DataDir.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Cache file header: magic, sample rate, channels, frames; then the samples, little-endian.
constexpr char kMagic[8] = {'T', 'R', 'P', 'C', 'M', '1', '\n', '\0'};
// 24 bytes, in the order WriteCached puts them and at the offsets ReadCached uses: 0, 8, 12 and
// 16.
constexpr size_t kHeaderBytes = 8 + 4 + 4 + 8;

// Each replaced character becomes one underscore, so "ui/click" gives "ui_click" and a slash in a
// name cannot lead into another folder.
std::string FileStem(const std::string& name) {
  std::string s = name;
  for (char& c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') c = '_';
  return s;
}

// Shifting makes the byte order independent of the machine: a 16-bit 0x1234 is written as 34 12.
template <class T>
void PutLE(std::string& s, T v) {
  for (size_t i = 0; i < sizeof(T); ++i) s.push_back(static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xff));
}

template <class T>
T GetLE(const char* p) {
  uint64_t v = 0;
  // The step through unsigned char matters: a negative char would be sign-extended and set all the
  // higher bits.
  for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
  return static_cast<T>(v);
}

// Reads a cache file into `clip` when it holds exactly the shape expected.
bool ReadCached(const std::string& path, AudioClip& clip) {
  std::string bytes;
  // `clip` comes in with the shape its recipe calls for. 1000 stereo frames make 2000 samples, so
  // the file must be 24 + 4000 = 4024 bytes long.
  const uint64_t want = static_cast<uint64_t>(clip.lengthFrames) * static_cast<uint64_t>(clip.channels);
  if (!ReadFileLimited(path, bytes, kHeaderBytes + want * 2)) return false;
  if (bytes.size() != kHeaderBytes + want * 2 || std::memcmp(bytes.data(), kMagic, 8) != 0) return false;
  if (GetLE<uint32_t>(bytes.data() + 8) != static_cast<uint32_t>(clip.sampleRate) ||
      GetLE<uint32_t>(bytes.data() + 12) != static_cast<uint32_t>(clip.channels) ||
      GetLE<uint64_t>(bytes.data() + 16) != clip.lengthFrames)
    return false;
  // The clip is first changed here, after every check has passed, so a false return leaves it
  // ready to be rendered.
  clip.samples.resize(want);
  const char* p = bytes.data() + kHeaderBytes;
  for (size_t i = 0; i < want; ++i) clip.samples[i] = static_cast<int16_t>(GetLE<uint16_t>(p + 2 * i));
  return true;
}

// Writes a cache file (temporary file renamed into place: a reader never sees half of
// one) and removes the clip's files of other versions. A cache needs no fsync: a file lost
// to a power cut is made again.
bool WriteCached(const std::string& dir, const std::string& path, const AudioClip& clip) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  std::string bytes(kMagic, 8);
  PutLE<uint32_t>(bytes, static_cast<uint32_t>(clip.sampleRate));
  PutLE<uint32_t>(bytes, static_cast<uint32_t>(clip.channels));
  PutLE<uint64_t>(bytes, clip.frames());
  bytes.reserve(bytes.size() + clip.samples.size() * 2);
  for (int16_t v : clip.samples) PutLE<uint16_t>(bytes, static_cast<uint16_t>(v));
  // Process id and counter keep temporary names apart when the fill worker and Load, or two
  // running programs, write the same clip at once.
  static std::atomic<unsigned> counter{0};
  const std::string tmp = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      out.close();
      fs::remove(tmp, ec);
      return false;
    }
  }
  // The block above has closed the stream, so its buffered bytes are handed over before the file
  // gets its final name.
  fs::rename(tmp, path, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return false;
  }
  const std::string file = fs::path(path).filename().string();
  const std::string prefix = FileStem(clip.name) + "-";
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string f = it->path().filename().string();
    // The prefix alone is not enough: "jump-" also begins the files of a clip called "jump-high".
    // Those are longer, because the fingerprint always has 16 digits, so comparing lengths leaves
    // them alone.
    if (f != file && f.compare(0, prefix.size(), prefix) == 0 && f.size() == file.size()) fs::remove(it->path(), ec);
  }
  return true;
}

AudioClip ShapedClip(const SoundRecipe& r, int sampleRate) {
  ClipShape shape = ShapeOf(r, sampleRate);
  AudioClip c;
  c.name = r.name;
  c.sampleRate = sampleRate;
  c.channels = shape.channels;
  c.lengthFrames = shape.frames;
  c.loopable = shape.loopable;
  return c;
}

}  // namespace

std::string ClipBank::DefaultRecipePath() { return LocateAssets().dir + "/sounds/recipes.json"; }

std::string ClipBank::CachePath(const std::string& cacheDir, const SoundRecipe& recipe, int sampleRate) {
  // 16 hex digits and the terminator. Zero padding keeps the length fixed, which the clean-up in
  // WriteCached depends on.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(RecipeFingerprint(recipe, sampleRate)));
  return cacheDir + "/" + FileStem(recipe.name) + "-" + hex + ".pcm";
}

bool ClipBank::LoadFile(const std::string& path) {
  const auto t0 = std::chrono::steady_clock::now();
  std::string text;
  if (!ReadFile(path, text)) {
    Log::Error("audio: cannot read sound recipes " + path);
    return false;
  }
  std::string error;
  if (!LoadJson(text, &error)) {
    Log::Error("audio: " + path + ": " + error);
    return false;
  }
  loadSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  // The time goes to stderr only: the kept log must stay the same from run to run.
  if (std::getenv("TWINROLL_AUDIO_TIMING"))
    std::fprintf(stderr, "audio: read %zu recipes in %.1f ms\n", clips_.size(), loadSeconds_ * 1000.0);
  // Every clip is ready to play from here on (its samples follow on first need). The
  // line reads as it always has, so reports of a run compare with older ones.
  Log::Info("audio: rendered " + std::to_string(clips_.size()) + " clips");
  return true;
}

bool ClipBank::LoadJson(const std::string& text, std::string* error) {
  // Parsed into a local book, so text that fails to parse leaves the bank as it was.
  RecipeBook book;
  std::string err;
  if (!ParseRecipeBook(text, book, err)) {
    if (error) *error = err;
    return false;
  }
  SetRecipes(book);
  return true;
}

void ClipBank::SetRecipes(const RecipeBook& book) {
  book_.sampleRate = book.sampleRate;
  for (auto& [name, r] : book.recipes) {
    // The entry must point at the bank's copy, since `book` may be a local of the caller, as in
    // LoadJson. Map elements stay where they are when others are added or the map is moved, so the
    // pointer holds. Recipes missing from `book` are kept.
    SoundRecipe& kept = book_.recipes[name] = r;
    Entry& e = clips_[name];
    // Also drops samples made from an earlier recipe of that name, so the next Load makes new
    // ones.
    e.clip = ShapedClip(kept, book.sampleRate);
    e.recipe = &kept;
  }
  loaded_ = true;
}

void ClipBank::RenderAll(int threads) {
  const auto t0 = std::chrono::steady_clock::now();
  std::vector<Entry*> work;
  for (auto& [name, e] : clips_)
    if (e.recipe && !e.clip.hasSamples()) work.push_back(&e);
  // Longest first, so the music track does not start last.
  std::stable_sort(work.begin(), work.end(), [](auto* a, auto* b) { return a->clip.frames() > b->clip.frames(); });
  if (threads < 0) threads = threads_;
  // hardware_concurrency may return 0, which the clamp turns into 1. The next line allows no more
  // threads than clips: 3 clips on an 8-core machine use 3, and an empty list still gives 1.
  if (threads <= 0) threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  threads = std::min<int>(threads, static_cast<int>(std::max<size_t>(1, work.size())));
  std::atomic<size_t> next{0};
  auto worker = [&] {
    // fetch_add hands each index to one thread only, so no two threads write the same entry, and
    // the map itself does not change meanwhile.
    for (size_t i; (i = next.fetch_add(1)) < work.size();)
      work[i]->clip = RenderRecipe(*work[i]->recipe, work[i]->clip.sampleRate);
  };
  std::vector<std::thread> pool;
  // Counts from 1 because the calling thread does a share of the work too.
  for (int i = 1; i < threads; ++i) pool.emplace_back(worker);
  worker();
  for (auto& t : pool) t.join();
  renderSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void ClipBank::Add(AudioClip clip) {
  // Copied first, because the clip and its name are moved from two lines below.
  std::string n = clip.name;
  Entry& e = clips_[n];
  e.clip = std::move(clip);
  // Without a recipe there is nothing to render from: Load returns such a clip as it is, and
  // RenderAll passes over it.
  e.recipe = nullptr;
}

const AudioClip* ClipBank::Get(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : &it->second.clip;
}

const AudioClip* ClipBank::Load(std::string_view name) {
  auto it = clips_.find(name);
  if (it == clips_.end()) return nullptr;
  Entry& e = it->second;
  // Samples already in memory, a clip added whole and a clip of no length all need no work.
  if (e.clip.hasSamples() || !e.recipe || e.clip.frames() == 0) return &e.clip;
  std::string path;
  if (!cacheDir_.empty()) {
    path = CachePath(cacheDir_, *e.recipe, e.clip.sampleRate);
    // A file that is absent or of the wrong shape falls through to rendering, which then replaces
    // it.
    if (ReadCached(path, e.clip)) return &e.clip;
  }
  e.clip = RenderRecipe(*e.recipe, e.clip.sampleRate);
  // A failed write costs only a warning. The samples are in memory, and the clip is returned all
  // the same.
  if (!path.empty() && !WriteCached(cacheDir_, path, e.clip))
    Log::Warning("audio: cannot write the clip cache " + path);
  return &e.clip;
}

int ClipBank::FillCache(const RecipeBook& book, const std::string& cacheDir, const std::atomic<bool>* stop) {
  int written = 0;
  std::error_code ec;
  // Music first: the longest to render, and the splash starts it within seconds.
  std::vector<const SoundRecipe*> order;
  for (auto& [name, r] : book.recipes)
    if (r.track) order.push_back(&r);
  for (auto& [name, r] : book.recipes)
    if (!r.track) order.push_back(&r);
  for (const SoundRecipe* rp : order) {
    const SoundRecipe& r = *rp;
    // Tested between clips only, so a render that has begun is finished and written.
    if (stop && stop->load()) break;
    const std::string path = CachePath(cacheDir, r, book.sampleRate);
    // Only the name is checked here; ReadCached examines the contents when the clip is loaded.
    if (fs::exists(path, ec)) continue;
    // Lives for one pass of the loop, so the samples of one clip at a time are held.
    AudioClip clip = RenderRecipe(r, book.sampleRate);
    if (WriteCached(cacheDir, path, clip)) ++written;
  }
  return written;
}

std::vector<std::string> ClipBank::Names() const {
  std::vector<std::string> v;
  for (auto& [n, e] : clips_) v.push_back(n);
  return v;
}

std::vector<std::string> ClipBank::SoundNames() const {
  std::vector<std::string> v;
  for (auto& [n, e] : clips_)
    if (!e.recipe || !e.recipe->track) v.push_back(n);
  return v;
}

std::vector<std::string> ClipBank::TrackNames() const {
  std::vector<std::string> v;
  for (auto& [n, e] : clips_)
    if (e.recipe && e.recipe->track) v.push_back(n);
  return v;
}

size_t ClipBank::samplesLoaded() const {
  size_t n = 0;
  for (auto& [name, e] : clips_) n += e.clip.hasSamples();
  return n;
}

}  // namespace engine
