/*
 * Maps sprite names to a picture's location and natural size, reading only the start of a file and
 * decoding no pixels. Find sends names with the memory prefix to the table filled by AddPicture,
 * and other names to the sprites folder, trying SVG before PNG. File results, including misses,
 * stay in a cache until SetRoot empties it. One mutex guards the lookups and changes of both
 * tables, and Find hands out pointers into them, so a file sprite's pointer ends with SetRoot and
 * a held picture's with RemovePicture.
 */
#include "platform/render/Sprites.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string_view>

#include "platform/core/AssetRoot.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

std::string& RootRef() {
  static std::string root = LocateAssets().dir + "/sprites";
  return root;
}

std::map<std::string, std::optional<SpriteInfo>>& Cache() {
  // An entry without a value records a miss, so a missing file is not looked for on each call. Map
  // nodes do not move, so pointers from Find survive later insertions.
  static std::map<std::string, std::optional<SpriteInfo>> c;
  return c;
}

// Reads an attribute of the <svg> element as a number ("128", "128px").
bool SvgAttr(const std::string& head, const char* name, float& out) {
  // The leading space keeps "width" from matching inside "stroke-width".
  std::string key = std::string(" ") + name + "=";
  size_t p = head.find(key);
  if (p == std::string::npos) return false;
  p += key.size();
  if (p >= head.size()) return false;
  char q = head[p];
  if (q != '"' && q != '\'') return false;
  size_t e = head.find(q, p + 1);
  if (e == std::string::npos) return false;
  std::string v = head.substr(p + 1, e - p - 1);
  // A percentage depends on where the picture is placed, so it gives no natural size; the viewBox
  // is used instead.
  if (v.find('%') != std::string::npos) return false;
  char* end = nullptr;
  out = std::strtof(v.c_str(), &end);
  return end != v.c_str() && out > 0;
}

bool SvgSize(const std::string& path, float& w, float& h) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  // Only the first 4096 bytes are searched, so the <svg tag has to begin within them.
  std::string text(4096, '\0');
  f.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(f.gcount()));
  size_t s = text.find("<svg");
  if (s == std::string::npos) return false;
  size_t e = text.find('>', s);
  std::string head = text.substr(s, e == std::string::npos ? std::string::npos : e - s);
  // Attributes may stand on separate lines; with plain spaces the search for a space plus the name
  // finds them all.
  for (char& c : head)
    if (c == '\n' || c == '\t' || c == '\r') c = ' ';
  float vw = 0, vh = 0;
  size_t vb = head.find(" viewBox=");
  if (vb != std::string::npos) {
    size_t q = vb + 9;
    char qc = head[q];
    size_t qe = head.find(qc, q + 1);
    std::string v = head.substr(q + 1, qe - q - 1);
    for (char& c : v)
      if (c == ',') c = ' ';
    std::istringstream is(v);
    float x, y;
    // The first two numbers are the viewBox origin, which does not affect the size.
    if (!(is >> x >> y >> vw >> vh)) vw = vh = 0;
  }
  bool hw = SvgAttr(head, "width", w), hh = SvgAttr(head, "height", h);
  if (hw && hh) return true;
  if (vw > 0 && vh > 0) {
    // A missing side follows from the viewBox ratio: width 64 with a 200 by 100 viewBox gives
    // height 32.
    if (hw) h = w * vh / vw;
    else if (hh) w = h * vw / vh;
    else { w = vw; h = vh; }
    return true;
  }
  return false;
}

bool PngSize(const std::string& path, float& w, float& h) {
  std::ifstream f(path, std::ios::binary);
  unsigned char b[24];
  if (!f.read(reinterpret_cast<char*>(b), 24)) return false;
  if (std::memcmp(b + 1, "PNG", 3) != 0) return false;
  // PNG stores numbers with the high byte first; width is at byte 16 and height at byte 20, in the
  // header chunk that opens the file.
  auto be = [&](int o) { return (uint32_t(b[o]) << 24) | (uint32_t(b[o + 1]) << 16) | (uint32_t(b[o + 2]) << 8) | b[o + 3]; };
  w = static_cast<float>(be(16));
  h = static_cast<float>(be(20));
  return w > 0 && h > 0;
}

std::mutex g_mutex;

// Pictures held in memory, by name (kept apart from the file cache, which SetRoot clears).
std::map<std::string, SpriteInfo>& Memory() {
  static std::map<std::string, SpriteInfo> m;
  return m;
}

// A sprite name is a relative path inside the sprites folder: no "..", no leading '/',
// no backslashes or control characters (level files come from outside the program).
bool InsideSpritesFolder(const std::string& name) {
  if (name.empty() || name.size() > 256 || name.front() == '/') return false;
  for (unsigned char ch : name)
    if (ch < 0x20 || ch == '\\' || ch == 0x7f) return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    std::string_view part(name.data() + start, end - start);
    // Whole path parts are compared, so "a/../b" is refused while "a..b" passes.
    if (part == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

void SpriteAssets::SetRoot(const std::string& folder) {
  std::lock_guard lock(g_mutex);
  RootRef() = folder;
  // Sizes and misses found under the old folder mean nothing in the new one. Pointers that Find
  // returned for file sprites dangle after this.
  Cache().clear();
}

const std::string& SpriteAssets::Root() { return RootRef(); }

bool SpriteAssets::AddPicture(const std::string& name, std::string bytes, float width, float height) {
  const std::string prefix = kMemoryPrefix;
  if (name.compare(0, prefix.size(), prefix) != 0 || name.size() > 256) {
    Log::Warning("picture name '" + name + "' must start with " + prefix + "; refused");
    return false;
  }
  // Written as !(x > 0) so that NaN is refused along with zero and negative sizes.
  if (bytes.empty() || bytes.size() > kMaxMemoryPictureBytes || !(width > 0) || !(height > 0)) {
    Log::Warning("picture '" + name + "' is empty, too large or of no size; refused");
    return false;
  }
  std::lock_guard lock(g_mutex);
  auto& memory = Memory();
  // A full table still accepts a name it already holds, because replacing adds no entry.
  if (!memory.count(name) && memory.size() >= kMaxMemoryPictures) {
    Log::Warning("picture '" + name + "' refused: " + std::to_string(kMaxMemoryPictures) + " pictures are held already");
    return false;
  }
  // Replacing fills the same node, so a pointer obtained earlier from Find sees the new picture.
  SpriteInfo& si = memory[name];
  si.path = name;
  si.svg = false;
  si.width = width;
  si.height = height;
  si.bytes = std::make_shared<const std::string>(std::move(bytes));
  return true;
}

void SpriteAssets::RemovePicture(const std::string& name) {
  std::lock_guard lock(g_mutex);
  Memory().erase(name);
}

const SpriteInfo* SpriteAssets::Find(const std::string& name) {
  std::lock_guard lock(g_mutex);
  if (name.compare(0, std::char_traits<char>::length(kMemoryPrefix), kMemoryPrefix) == 0) {
    auto m = Memory().find(name);
    return m == Memory().end() ? nullptr : &m->second;
  }
  auto& cache = Cache();
  auto it = cache.find(name);
  if (it != cache.end()) return it->second ? &*it->second : nullptr;
  std::optional<SpriteInfo> info;
  if (!name.empty() && !InsideSpritesFolder(name)) {
    // The refusal is cached below like a miss, so each bad name is logged once until the root
    // changes.
    Log::Warning("sprite name '" + name + "' is outside the sprites folder; refused");
  } else if (!name.empty()) {
    SpriteInfo si;
    si.path = RootRef() + "/" + name + ".svg";
    if (SvgSize(si.path, si.width, si.height)) {
      si.svg = true;
      info = si;
    } else {
      si.path = RootRef() + "/" + name + ".png";
      if (PngSize(si.path, si.width, si.height)) info = si;
    }
  }
  auto [pos, _] = cache.emplace(name, info);
  return pos->second ? &*pos->second : nullptr;
}

}  // namespace engine
