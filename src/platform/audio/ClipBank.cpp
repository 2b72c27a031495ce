#include "platform/audio/ClipBank.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/audio/SoundNames.h"
#include "platform/audio/Synth.h"
#include "platform/core/AssetRoot.h"
#include "platform/core/Log.h"

namespace engine {

std::string ClipBank::DefaultRecipePath() {
  return LocateAssets().dir + "/sounds/recipes.json";
}

bool ClipBank::LoadFile(const std::string& path) {
  const auto t0 = std::chrono::steady_clock::now();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("audio: cannot read sound recipes " + path);
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  std::string error;
  if (!LoadJson(ss.str(), &error)) {
    Log::Error("audio: " + path + ": " + error);
    return false;
  }
  loadSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return true;
}

bool ClipBank::LoadJson(const std::string& text, std::string* error) {
  RecipeBook book;
  std::string err;
  if (!ParseRecipeBook(text, book, err)) {
    if (error) *error = err;
    return false;
  }
  Render(book);
  return true;
}

void ClipBank::Render(const RecipeBook& book, int threads) {
  const auto t0 = std::chrono::steady_clock::now();
  std::vector<const SoundRecipe*> work;
  for (auto& [name, r] : book.recipes) work.push_back(&r);
  // Longest first, so the music track does not start last.
  auto cost = [](const SoundRecipe* r) {
    double c = 0;
    for (auto& L : r->layers) c += L.Length() * L.repeat;
    if (r->hasMusic) c += r->music.TotalSteps() * r->music.StepSeconds() * static_cast<double>(r->music.parts.size());
    return c;
  };
  std::stable_sort(work.begin(), work.end(), [&](auto* a, auto* b) { return cost(a) > cost(b); });
  std::vector<AudioClip> out(work.size());
  if (threads < 0) threads = threads_;
  if (threads <= 0) threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  threads = std::min<int>(threads, static_cast<int>(std::max<size_t>(1, work.size())));
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t i; (i = next.fetch_add(1)) < work.size();) out[i] = RenderRecipe(*work[i], book.sampleRate);
  };
  std::vector<std::thread> pool;
  for (int i = 1; i < threads; ++i) pool.emplace_back(worker);
  worker();
  for (auto& t : pool) t.join();
  for (auto& c : out) clips_[c.name] = std::move(c);
  loaded_ = true;
  renderSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  // The time goes to stderr only: the kept log must stay the same from run to run.
  if (std::getenv("TWINROLL_AUDIO_TIMING"))
    std::fprintf(stderr, "audio: rendered %zu clips in %.0f ms\n", work.size(), renderSeconds_ * 1000.0);
  Log::Info("audio: rendered " + std::to_string(work.size()) + " clips");
}

void ClipBank::Add(AudioClip clip) {
  std::string n = clip.name;
  clips_[n] = std::move(clip);
}

const AudioClip* ClipBank::Get(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : &it->second;
}

std::vector<std::string> ClipBank::Names() const {
  std::vector<std::string> v;
  for (auto& [n, c] : clips_) v.push_back(n);
  return v;
}

std::vector<std::string> ClipBank::MissingNames() const {
  std::vector<std::string> v;
  for (auto n : kSoundNames)
    if (!Has(n)) v.emplace_back(n);
  for (auto n : kMusicNames)
    if (!Has(n)) v.emplace_back(n);
  return v;
}

}  // namespace engine
