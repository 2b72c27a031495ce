#include "platform/render/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>
#include <unordered_set>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/Geometry.h"
#include "platform/render/Sprites.h"

namespace engine {
namespace {

SDL_Color ToSdl(Color c) {
  // A colour computed from absurd values may be NaN: it draws as 0 rather than converting
  // an unrepresentable value.
  auto b = [](float v) { return std::isnan(v) ? Uint8{0} : static_cast<Uint8>(Clamp01(v) * 255.f + 0.5f); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

bool FileExists(const std::string& p) { return std::ifstream(p).good(); }

std::string FindFont(bool bold) {
  if (const char* e = std::getenv(bold ? "TWINROLL_FONT_BOLD" : "TWINROLL_FONT"); e && *e) return e;
  const char* dirs[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/", "/usr/share/fonts/TTF/"};
  for (const char* d : dirs) {
    std::string p = std::string(d) + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    if (FileExists(p)) return p;
  }
  return {};
}

// Size steps for SVG rasterisation: 16, 23, 32, 45, 64, ... (half octaves), at most 2048.
int Bucket(float px) {
  float b = 16;
  while (b < px && b < 2048) b *= 1.41421356f;
  return std::min(2048, static_cast<int>(std::ceil(b)));
}

int g_sdlUsers = 0;

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// Whether a window can be seen. With no display server SDL still starts, on its invisible
// "offscreen" (or "dummy") video driver, and the game would run unseen at full speed. A
// driver named in SDL_VIDEODRIVER is the user's choice and is trusted.
bool DisplayBeforeInit(std::string& why) {
  if (EnvSet("SDL_VIDEODRIVER")) return true;
#ifdef __linux__
  if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) {
    why = "DISPLAY and WAYLAND_DISPLAY are both unset";
    return false;
  }
#endif
  return true;
}

bool DisplayAfterInit(std::string& why) {
  if (EnvSet("SDL_VIDEODRIVER")) return true;
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string d = driver ? driver : "";
  if (d == "offscreen" || d == "dummy" || d.empty()) {
    why = "no display answered (SDL fell back to its " + (d.empty() ? std::string("missing") : d) + " video driver)";
    return false;
  }
  return true;
}

std::string NoDisplayMessage(const std::string& why) {
  return "the game needs a display: " + why +
         "; start it from a desktop session, or under a virtual display with xvfb-run -a";
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::Create(const SdlOptions& o, std::string* error) {
  auto fail = [&](const std::string& what) -> std::unique_ptr<SdlBackend> {
    std::string msg = what + ": " + SDL_GetError();
    Log::Error(msg);
    if (error) *error = msg;
    return nullptr;
  };
  if (!o.offscreen) {
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    std::string why;
    if (!DisplayBeforeInit(why)) {
      std::string msg = NoDisplayMessage(why);
      if (error) *error = msg;
      else Log::Error(msg);
      return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("SDL video could not start");
    if (!DisplayAfterInit(why)) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      std::string msg = NoDisplayMessage(why);
      if (error) *error = msg;
      else Log::Error(msg);
      return nullptr;
    }
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (!TTF_WasInit() && TTF_Init() != 0) return fail("SDL_ttf could not start");
  IMG_Init(IMG_INIT_PNG);
  ++g_sdlUsers;
  std::unique_ptr<SdlBackend> b(new SdlBackend());
  b->fontRegular_ = FindFont(false);
  b->fontBold_ = FindFont(true);
  if (b->fontRegular_.empty()) Log::Warning("no DejaVu font found: text will not be drawn");
  if (o.offscreen) {
    b->surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, o.width), std::max(1, o.height), 32,
                                                 SDL_PIXELFORMAT_ARGB8888);
    if (!b->surface_) return fail("off-screen surface could not be made");
    b->renderer_ = SDL_CreateSoftwareRenderer(b->surface_);
    if (!b->renderer_) return fail("software renderer could not be made");
  } else {
    Uint32 flags = 0;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    b->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                  flags);
    if (!b->window_) return fail("window could not be opened");
    b->fullscreen_ = o.fullscreen;
    if (!o.software) {
      // SDL's OpenGL renderer draws what we ask of it (textured, tinted triangles) as well
      // with the fixed pipeline as with its own shader programs, to the same pixels; without
      // them it compiles none of its dozen programs at start, which on a software GL saves
      // megabytes. A value in the environment (SDL_RENDER_OPENGL_SHADERS) still wins.
      SDL_SetHint(SDL_HINT_RENDER_OPENGL_SHADERS, "0");
      Uint32 rf = SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
      b->renderer_ = SDL_CreateRenderer(b->window_, -1, rf);
      if (!b->renderer_ && o.vsync) b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_ACCELERATED);
    }
    if (!b->renderer_) b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!b->renderer_) return fail("renderer could not be made");
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(b->renderer_, &info) == 0) {
    b->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    int side = std::min(info.max_texture_width, info.max_texture_height);
    if (side > 0) b->maxTextureSide_ = side;
  }
  SDL_SetRenderDrawBlendMode(b->renderer_, SDL_BLENDMODE_BLEND);
  // SDL's own software renderer samples the nearest texel, which depends on the texture's
  // size: there a texture holds its whole raster, so frames stay as they were.
  b->compactTextures = b->rendererName() != "software";
  b->UpdateSize();
  Log::Info("renderer: " + b->rendererName() + " " + std::to_string(b->width_) + "x" + std::to_string(b->height_));
  return b;
}

SdlBackend::~SdlBackend() {
  for (auto& [n, e] : sprites_) {
    for (auto& [k, t] : e.buckets)
      if (t.tex) SDL_DestroyTexture(t.tex);
    if (e.png.tex) SDL_DestroyTexture(e.png.tex);
  }
  for (auto& t : textLru_) {
    if (t.fill) SDL_DestroyTexture(t.fill);
    if (t.outline) SDL_DestroyTexture(t.outline);
  }
  for (auto& [k, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (surface_) SDL_FreeSurface(surface_);
  if (--g_sdlUsers == 0) {
    TTF_Quit();
    IMG_Quit();
  }
  if (window_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string SdlBackend::rendererName() const {
  SDL_RendererInfo info;
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) return info.name;
  return "?";
}

void SdlBackend::SetFullscreen(bool on) {
  if (!window_ || on == fullscreen_) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
  UpdateSize();
}

void SdlBackend::SetTitle(const std::string& t) {
  if (window_) SDL_SetWindowTitle(window_, t.c_str());
}

void SdlBackend::UpdateSize() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
  width_ = w;
  height_ = h;
  Screen::width = w;
  Screen::height = h;
}

int64_t SdlBackend::spriteTexels() const {
  int64_t n = 0;
  auto add = [&](const SpriteTex& t) {
    if (t.tex) n += static_cast<int64_t>(t.region.texWidth()) * t.region.texHeight();
  };
  for (auto& [name, e] : sprites_) {
    for (auto& [k, t] : e.buckets) add(t);
    add(e.png);
  }
  return n;
}

int64_t SdlBackend::textTexels() const {
  int64_t n = 0;
  for (auto& t : textLru_)
    n += static_cast<int64_t>(t.fill ? t.w * t.h : 0) + static_cast<int64_t>(t.outline ? t.ow * t.oh : 0);
  return n;
}

std::vector<std::string> SdlBackend::LargestTextures(size_t count) const {
  std::vector<std::pair<int64_t, std::string>> all;
  auto add = [&](const std::string& name, int bucket, const SpriteTex& t) {
    if (!t.tex) return;
    int64_t n = static_cast<int64_t>(t.region.texWidth()) * t.region.texHeight();
    all.emplace_back(n, name + " " + std::to_string(bucket) + " " + std::to_string(t.region.texWidth()) + "x" +
                            std::to_string(t.region.texHeight()) + " (raster " + std::to_string(t.w) + "x" +
                            std::to_string(t.h) + ", unused " + std::to_string(frame_ - t.lastUsed) + " frames)");
  };
  for (auto& [name, e] : sprites_) {
    for (auto& [k, t] : e.buckets) add(name, k, t);
    add(name, 0, e.png);
  }
  for (auto& t : textLru_)
    all.emplace_back(static_cast<int64_t>(t.w) * t.h + static_cast<int64_t>(t.ow) * t.oh,
                     "text \"" + t.key.substr(0, t.key.find('\x1f')) + "\" " + std::to_string(t.w) + "x" +
                         std::to_string(t.h) + (t.outline ? " + outline" : ""));
  std::sort(all.begin(), all.end(), [](auto& a, auto& b) { return a.first > b.first; });
  std::vector<std::string> out;
  for (size_t i = 0; i < all.size() && i < count; ++i) out.push_back(all[i].second);
  return out;
}

SdlBackend::CacheStats SdlBackend::cacheStats() const {
  CacheStats s;
  for (auto& [n, e] : sprites_) s.spriteTextures += static_cast<int>(e.buckets.size()) + (e.png.tex ? 1 : 0);
  s.textTextures = static_cast<int>(textLru_.size());
  s.rasterisations = rasterisations_;
  s.textRenders = textRenders_;
  return s;
}

// ---------------------------------------------------------------- resources

const SdlBackend::SpriteTex* SdlBackend::Sprite(const std::string& name, float longSidePx, bool compact) {
  auto it = sprites_.find(name);
  if (it == sprites_.end()) {
    SpriteEntry e;
    const SpriteInfo* info = name == kDiscSprite ? nullptr : SpriteAssets::Find(name);
    if (name == kDiscSprite) {
      e.svg = true;
      e.natW = e.natH = 1;
    } else
    if (!info) {
      e.missing = true;
      Log::Warning("sprite not found: " + name);
    } else {
      e.svg = info->svg;
      e.path = info->path;
      e.bytes = info->bytes;
      e.natW = info->width;
      e.natH = info->height;
    }
    it = sprites_.emplace(name, std::move(e)).first;
  }
  SpriteEntry& e = it->second;
  if (e.missing) return nullptr;
  auto finish = [&](SDL_Surface* s, SpriteTex& t) { return Upload(e, s, t, compact); };
  if (!e.svg) {
    if (!e.png.tex) {
      SDL_Surface* loaded = e.bytes ? IMG_Load_RW(SDL_RWFromConstMem(e.bytes->data(), static_cast<int>(e.bytes->size())), 1)
                                    : IMG_Load(e.path.c_str());
      if (!finish(loaded, e.png)) return nullptr;
    }
    e.png.lastUsed = frame_;
    return &e.png;
  }
  int b = Bucket(longSidePx);
  for (auto& [k, t] : e.buckets)
    if (k == b && (compact || t.region.Whole(t.w, t.h))) {
      t.lastUsed = frame_;
      return &t;
    }
  auto [w, h] = RasterSize(e, b);
  SDL_Surface* s = nullptr;
  if (name == kDiscSprite) {
    // A white disc filling the square, with a one-pixel anti-aliased rim.
    s = SDL_CreateRGBSurfaceWithFormat(0, b, b, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s) {
      float r = static_cast<float>(b) * 0.5f;
      for (int y = 0; y < b; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < b; ++x) {
          float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
          float a = Clamp01(r - std::sqrt(dx * dx + dy * dy) + 0.5f);
          row[x] = (static_cast<Uint32>(a * 255.f + 0.5f) << 24) | 0x00FFFFFFu;
        }
      }
    }
  } else {
    SDL_RWops* rw = SDL_RWFromFile(e.path.c_str(), "rb");
    s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
  }
  SpriteTex t;
  if (!finish(s, t)) return nullptr;
  t.lastUsed = frame_;
  e.buckets.emplace_back(b, t);
  grown_.push_back(&e);
  return &e.buckets.back().second;
}

std::pair<int, int> SdlBackend::RasterSize(const SpriteEntry& e, int b) {
  float aspect = e.natH > 0 ? e.natW / e.natH : 1.f;
  int w = aspect >= 1 ? b : std::max(1, static_cast<int>(std::lround(static_cast<float>(b) * aspect)));
  int h = aspect >= 1 ? std::max(1, static_cast<int>(std::lround(static_cast<float>(b) / aspect))) : b;
  return {w, h};
}

bool SdlBackend::Upload(SpriteEntry& e, SDL_Surface* s, SpriteTex& t, bool compact) {
  if (!s) {
    Log::Warning("sprite could not be loaded: " + e.path + ": " + IMG_GetError());
    e.missing = true;
    return false;
  }
  t.w = s->w;
  t.h = s->h;
  t.region = TexelRegion{0, 0, s->w, s->h};
  if (s->format->BytesPerPixel == 4 && s->format->Amask && !SDL_MUSTLOCK(s)) {
    const auto* px = static_cast<const uint32_t*>(s->pixels);
    t.cells = CellMap::FromPixels(px, s->w, s->h, s->pitch / 4, s->format->Amask, s->format->Ashift);
    // One copy of what is drawn: the texture holds the part of the raster that draws
    // anything (a layer of hills is mostly clear sky), a gradient one texel across.
    if (compact && compactTextures) t.region = TexelRegion::Of(px, s->w, s->h, s->pitch / 4, s->format->Amask, s->format->Ashift);
  }
  const TexelRegion& r = t.region;
  if (r.x == 0 && r.y == 0 && r.texWidth() == s->w && r.texHeight() == s->h) {
    t.tex = SDL_CreateTextureFromSurface(renderer_, s);
  } else {
    // A view of the surface's pixels (no copy); the texture copies what it shows.
    auto* first = static_cast<Uint8*>(s->pixels) + static_cast<size_t>(r.y) * static_cast<size_t>(s->pitch) +
                  static_cast<size_t>(r.x) * 4;
    SDL_Surface* part =
        SDL_CreateRGBSurfaceWithFormatFrom(first, r.texWidth(), r.texHeight(), 32, s->pitch, s->format->format);
    t.tex = part ? SDL_CreateTextureFromSurface(renderer_, part) : nullptr;
    if (part) SDL_FreeSurface(part);
  }
  // The pixels live in the texture from here on: the surface goes at once.
  SDL_FreeSurface(s);
  if (!t.tex) { e.missing = true; return false; }
  SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t.tex, SDL_ScaleModeLinear);
  ++rasterisations_;
  return true;
}

float SdlBackend::RasterSide(const DrawCmd& c) const {
  if (c.color.a <= 0) return -1;
  auto local = [&](float u, float v) { return Vec2{(u - c.pivot.x) * c.size.x, (v - c.pivot.y) * c.size.y}; };
  auto screen = [&](float u, float v) { return ToScreen(c.space, c.xf.Apply(local(u, v))); };
  Vec2 s00 = screen(0, 0), s10 = screen(1, 0), s01 = screen(0, 1);
  float wpx = Vec2::Distance(s00, s10), hpx = Vec2::Distance(s00, s01);
  if (wpx < 0.25f && hpx < 0.25f) return -1;
  return std::max(wpx, hpx);
}

void SdlBackend::RasteriseAhead(const std::vector<const DrawCmd*>& cmds) {
  // The SVG sizes this frame will ask for and the cache lacks.
  struct Job {
    SpriteEntry* entry;
    int bucket, w, h;
    SDL_Surface* surface = nullptr;
    std::string error;
    bool done = false;
  };
  std::vector<Job> jobs;
  for (const DrawCmd* c : cmds) {
    if (c->kind != DrawCmd::Kind::Sprite || (c->space == Space::World && !view_.hasCamera)) continue;
    if (c->sprite == kDiscSprite) continue;
    float side = RasterSide(*c);
    if (side < 0) continue;
    auto it = sprites_.find(c->sprite);
    if (it == sprites_.end()) {
      const SpriteInfo* info = SpriteAssets::Find(c->sprite);
      if (!info || !info->svg) continue;  // missing ones and PNGs go the usual way
      SpriteEntry e;
      e.svg = true;
      e.path = info->path;
      e.natW = info->width;
      e.natH = info->height;
      it = sprites_.emplace(c->sprite, std::move(e)).first;
    }
    SpriteEntry& e = it->second;
    if (e.missing || !e.svg) continue;
    int b = Bucket(side);
    bool have = std::any_of(e.buckets.begin(), e.buckets.end(), [&](auto& kt) { return kt.first == b; }) ||
                std::any_of(jobs.begin(), jobs.end(), [&](const Job& j) { return j.entry == &e && j.bucket == b; });
    if (have) continue;
    auto [w, h] = RasterSize(e, b);
    jobs.push_back({&e, b, w, h});
  }
  if (jobs.size() < 2) return;
  // Rasterised on a few threads, uploaded here as each is done (one renderer, one thread),
  // so no more surfaces than threads are alive at once.
  const size_t threads = std::min<size_t>({jobs.size(), kRasterThreads,
                                          std::max(1u, std::thread::hardware_concurrency())});
  std::mutex m;
  std::condition_variable cv;
  size_t next = 0;
  std::vector<std::thread> pool;
  for (size_t k = 0; k < threads; ++k)
    pool.emplace_back([&] {
      for (;;) {
        size_t i;
        {
          std::lock_guard lock(m);
          if (next >= jobs.size()) return;
          i = next++;
        }
        Job& j = jobs[i];
        SDL_RWops* rw = SDL_RWFromFile(j.entry->path.c_str(), "rb");
        SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, j.w, j.h) : nullptr;
        if (rw) SDL_RWclose(rw);
        std::string err = s ? std::string() : std::string(IMG_GetError());
        {
          std::lock_guard lock(m);
          j.surface = s;
          j.error = std::move(err);
          j.done = true;
        }
        cv.notify_one();
      }
    });
  for (size_t uploaded = 0; uploaded < jobs.size();) {
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return std::any_of(jobs.begin(), jobs.end(), [](const Job& j) { return j.done; }); });
    for (Job& j : jobs) {
      if (!j.done) continue;
      j.done = false;
      ++uploaded;
      SDL_Surface* s = j.surface;
      j.surface = nullptr;
      lock.unlock();
      if (j.entry->missing) {
        if (s) SDL_FreeSurface(s);
      } else {
        if (!s) SDL_SetError("%s", j.error.c_str());  // this thread's error, for the warning
        SpriteTex t;
        if (Upload(*j.entry, s, t, true)) {
          t.lastUsed = frame_;
          j.entry->buckets.emplace_back(j.bucket, t);
          grown_.push_back(j.entry);
        }
      }
      lock.lock();
    }
  }
  for (auto& th : pool) th.join();
#ifdef __GLIBC__
  // The rasteriser's working memory and the surfaces were freed on the workers' heaps,
  // which keep it otherwise: after a scene's worth, hand it back (it costs milliseconds,
  // so not for the odd new size during play).
  if (jobs.size() >= kTrimAfter) malloc_trim(0);
#endif
}

TTF_Font* SdlBackend::Font(int px, bool bold, int outlinePx) const {
  int key = (px << 8) | (outlinePx << 1) | (bold ? 1 : 0);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  const std::string& path = bold && !fontBold_.empty() ? fontBold_ : fontRegular_;
  TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), px);
  if (f) {
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    if (outlinePx > 0) TTF_SetFontOutline(f, outlinePx);
  }
  if (fonts_.size() > 48) {
    // Zooming world text can ask for many sizes: start over rather than grow.
    for (auto& [k, ff] : fonts_)
      if (ff) TTF_CloseFont(ff);
    fonts_.clear();
  }
  fonts_[key] = f;
  return f;
}

const SdlBackend::TextTex* SdlBackend::Text(const DrawCmd& c, int px, int outlinePx, int wrapPx) {
  std::string key = c.text;
  key += '\x1f';
  key += std::to_string(px) + (c.bold ? "b" : "r") + std::to_string(outlinePx) + ":" + std::to_string(wrapPx) + ":" +
         std::to_string(static_cast<int>(c.align));
  auto it = textIndex_.find(key);
  if (it != textIndex_.end()) {
    textLru_.splice(textLru_.begin(), textLru_, it->second);
    it->second->lastUsed = frame_;
    return &*it->second;
  }
  TTF_Font* font = Font(px, c.bold, 0);
  if (!font) return nullptr;
  bool multi = wrapPx > 0 || c.text.find('\n') != std::string::npos;
  // A text larger than the biggest texture cannot be shown; rasterising it first would
  // allocate a surface of any size (a long text, or a huge one, every frame).
  double side = static_cast<double>(maxTextureSide_);
  double estimate = static_cast<double>(c.text.size()) * px * 0.7 * (px * 1.3 + 2.0 * outlinePx);
  int lineW = 0, lineH = 0;
  if (estimate > side * side ||
      (!multi && TTF_SizeUTF8(font, c.text.c_str(), &lineW, &lineH) == 0 &&
       (lineW + 2 * outlinePx > maxTextureSide_ || lineH + 2 * outlinePx > maxTextureSide_))) {
    if (tooLarge_.insert(key).second)
      Log::Warning("text too large to draw (" + std::to_string(c.text.size()) + " bytes at " + std::to_string(px) + " px)");
    if (tooLarge_.size() > 256) tooLarge_.clear();
    return nullptr;
  }
  SDL_Color white{255, 255, 255, 255};
  auto render = [&](TTF_Font* f) -> SDL_Surface* {
    if (multi) {
      TTF_SetFontWrappedAlign(f, c.align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                 : c.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_CENTER);
      return TTF_RenderUTF8_Blended_Wrapped(f, c.text.c_str(), white, static_cast<Uint32>(std::max(0, wrapPx)));
    }
    return TTF_RenderUTF8_Blended(f, c.text.c_str(), white);
  };
  TextTex t;
  t.key = key;
  t.outlinePx = outlinePx;
  if (SDL_Surface* s = render(font)) {
    t.fill = SDL_CreateTextureFromSurface(renderer_, s);
    t.w = s->w;
    t.h = s->h;
    SDL_FreeSurface(s);
  }
  if (outlinePx > 0)
    if (TTF_Font* of = Font(px, c.bold, outlinePx))
      if (SDL_Surface* s = render(of)) {
        t.outline = SDL_CreateTextureFromSurface(renderer_, s);
        t.ow = s->w;
        t.oh = s->h;
        SDL_FreeSurface(s);
      }
  if (!t.fill) return nullptr;
  ++textRenders_;
  for (SDL_Texture* tex : {t.fill, t.outline})
    if (tex) {
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    }
  t.lastUsed = frame_;
  textLru_.push_front(std::move(t));
  textIndex_[key] = textLru_.begin();
  while (textLru_.size() > std::max<size_t>(textCacheLimit, 8)) {
    TextTex& old = textLru_.back();
    // The batch being built may still draw with the texture that goes.
    if (batchTex_ && (old.fill == batchTex_ || old.outline == batchTex_)) {
      Flush();
      batchTex_ = nullptr;
    }
    if (old.fill) SDL_DestroyTexture(old.fill);
    if (old.outline) SDL_DestroyTexture(old.outline);
    textIndex_.erase(old.key);
    textLru_.pop_back();
  }
  return &textLru_.front();
}

float SdlBackend::MeasureText(const std::string& text, float pixelSize, bool bold) const {
  if (!(pixelSize > 0)) return 0;
  // Fonts are opened at most at kMaxFontPx; larger sizes scale the measured width.
  float capped = std::min(pixelSize, static_cast<float>(kMaxFontPx));
  int px = std::max(1, static_cast<int>(std::lround(capped)));
  TTF_Font* f = Font(px, bold, 0);
  int w = 0, h = 0;
  if (!f || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return RenderBackend::MeasureText(text, pixelSize, bold);
  return static_cast<float>(w) * (pixelSize / static_cast<float>(px));
}

void SdlBackend::Evict() {
  // Called between frames: no batch holds a texture.
  for (auto& [n, e] : sprites_)
    std::erase_if(e.buckets, [&](auto& kt) {
      if (frame_ - kt.second.lastUsed < kKeepUnused) return false;
      SDL_DestroyTexture(kt.second.tex);
      return true;
    });
  for (auto it = textLru_.begin(); it != textLru_.end();) {
    if (frame_ - it->lastUsed < kKeepUnused) {
      ++it;
      continue;
    }
    if (it->fill) SDL_DestroyTexture(it->fill);
    if (it->outline) SDL_DestroyTexture(it->outline);
    textIndex_.erase(it->key);
    it = textLru_.erase(it);
  }
}

void SdlBackend::DropOtherSizes() {
  // Called after the frame's last batch: a size this frame did not draw is in no batch.
  for (SpriteEntry* e : grown_)
    std::erase_if(e->buckets, [&](auto& kt) {
      if (kt.second.lastUsed >= frame_) return false;
      SDL_DestroyTexture(kt.second.tex);
      return true;
    });
  grown_.clear();
}

// ---------------------------------------------------------------- drawing

Vec2 SdlBackend::ToScreen(Space s, Vec2 p) const {
  if (s == Space::Screen) return p;
  return {(p.x - view_.center.x) / px_ + static_cast<float>(width_) * 0.5f,
          static_cast<float>(height_) * 0.5f - (p.y - view_.center.y) / px_};
}

void SdlBackend::Flush() {
  if (batch_.empty()) return;
  if (batchTex_) {
    // Tints travel in the vertex colours, so one texture serves every tint of a batch.
    SDL_SetTextureColorMod(batchTex_, 255, 255, 255);
    SDL_SetTextureAlphaMod(batchTex_, 255);
    // Opaque parts replace what is under them: no blending, the same pixels.
    SDL_SetTextureBlendMode(batchTex_, batchOpaque_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  }
  SDL_RenderGeometry(renderer_, batchTex_, batch_.data(), static_cast<int>(batch_.size()), nullptr, 0);
  ++counting_.drawCalls;
  counting_.vertices += static_cast<int>(batch_.size());
  batch_.clear();
}

void SdlBackend::Use(SDL_Texture* tex, bool opaque) {
  opaque = opaque && tex;
  if (tex == batchTex_ && opaque == batchOpaque_ && batch_.size() < 60000) return;
  Flush();
  batchTex_ = tex;
  batchOpaque_ = opaque;
}

void SdlBackend::Copy(SDL_Texture* tex, const SDL_FRect& dst, double deg, const SDL_FPoint* centre) {
  Flush();
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, deg, centre, SDL_FLIP_NONE);
  ++counting_.drawCalls;
}

void SdlBackend::DrawFrame(const RenderView& view, const std::vector<const DrawCmd*>& cmds) {
  ++frame_;
  counting_ = {};
  UpdateSize();
  view_ = view;
  px_ = view.PixelSize(height_);
  SDL_Color bg = ToSdl(view.hasCamera ? view.background : Color::Black());
  SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  batchTex_ = nullptr;
  RasteriseAhead(cmds);
  // Front to back: sprites are cut into the parts of their texture that hold something,
  // and parts wholly behind opaque parts of later sprites are left out.
  quads_.assign(cmds.size(), Quad{});
  runs_.clear();
  // Without occlusion the grid stays empty: parts are still cut to what they hold.
  occlusion_.Reset(width_, height_);
  for (size_t i = cmds.size(); i-- > 0;) {
    const DrawCmd& c = *cmds[i];
    if (c.kind != DrawCmd::Kind::Sprite || (c.space == Space::World && !view.hasCamera)) continue;
    if (MakeQuad(c, quads_[i])) PlanRuns(c, quads_[i]);
  }
  for (size_t i = 0; i < cmds.size(); ++i) {
    const DrawCmd* c = cmds[i];
    if (c->space == Space::World && !view.hasCamera) continue;
    switch (c->kind) {
      case DrawCmd::Kind::Sprite: EmitQuad(*c, quads_[i]); break;
      case DrawCmd::Kind::Triangles: DrawTriangles(*c); break;
      case DrawCmd::Kind::Line: DrawLine(*c); break;
      case DrawCmd::Kind::Text: DrawText(*c); break;
    }
  }
  Flush();
  DropOtherSizes();
  frameStats_ = counting_;
  if (frame_ % kEvictEvery == 0) Evict();
}

void SdlBackend::Prepare(const RenderView& view, const std::vector<const DrawCmd*>& cmds) {
  // A scene was loaded: what its first frame does not draw (the last scene's pictures and
  // strings) goes before its own pictures are made, so the two are never held together.
  std::unordered_set<std::string_view> sprites, texts;
  for (const DrawCmd* c : cmds) {
    if (c->kind == DrawCmd::Kind::Sprite) sprites.insert(c->sprite);
    else if (c->kind == DrawCmd::Kind::Text) texts.insert(c->text);
  }
  for (auto& [name, e] : sprites_) {
    if (sprites.count(name)) continue;
    for (auto& [k, t] : e.buckets) SDL_DestroyTexture(t.tex);
    e.buckets.clear();
  }
  for (auto it = textLru_.begin(); it != textLru_.end();) {
    if (texts.count(std::string_view(it->key).substr(0, it->key.find('\x1f')))) {
      ++it;
      continue;
    }
    if (it->fill) SDL_DestroyTexture(it->fill);
    if (it->outline) SDL_DestroyTexture(it->outline);
    textIndex_.erase(it->key);
    it = textLru_.erase(it);
  }
  DrawFrame(view, cmds);
}

void SdlBackend::Present() {
  if (window_) SDL_RenderPresent(renderer_);
}

bool SdlBackend::MakeQuad(const DrawCmd& c, Quad& q) {
  if (c.color.a <= 0) return false;
  const Affine& m = c.xf;
  auto local = [&](float u, float v) { return Vec2{(u - c.pivot.x) * c.size.x, (v - c.pivot.y) * c.size.y}; };
  auto screen = [&](float u, float v) { return ToScreen(c.space, m.Apply(local(u, v))); };
  // The whole sprite's size picks the raster size.
  float side = RasterSide(c);
  if (side < 0) return false;
  // Looked up even when off screen: a sprite scrolled away keeps its texture warm.
  const SpriteTex* t = Sprite(c.sprite, side);
  if (!t) return false;

  float u0 = c.uvRect.x, u1 = c.uvRect.x + c.uvRect.w, v0 = c.uvRect.y, v1 = c.uvRect.y + c.uvRect.h;
  q.p00 = screen(u0, v0), q.p10 = screen(u1, v0), q.p11 = screen(u1, v1), q.p01 = screen(u0, v1);
  if (OffScreen(std::min({q.p00.x, q.p10.x, q.p11.x, q.p01.x}), std::min({q.p00.y, q.p10.y, q.p11.y, q.p01.y}),
                std::max({q.p00.x, q.p10.x, q.p11.x, q.p01.x}), std::max({q.p00.y, q.p10.y, q.p11.y, q.p01.y}))) {
    ++counting_.culled;
    return false;
  }
  q.tex = t;
  bool world = c.space == Space::World;
  auto tx = [&](float u) { return c.flipX ? 1 - u : u; };
  auto ty = [&](float v) { return world ? (c.flipY ? v : 1 - v) : (c.flipY ? 1 - v : v); };
  q.tx0 = tx(u0), q.tx1 = tx(u1), q.ty0 = ty(v0), q.ty1 = ty(v1);
  q.axisAligned = std::fabs(q.p10.y - q.p00.y) < 0.01f && std::fabs(q.p01.x - q.p00.x) < 0.01f;
  if (q.axisAligned) {
    // An upright part of a sprite is taken in whole texels (as a copy of a source rectangle is).
    auto snap = [](float& a, float& b, int size) {
      float n = static_cast<float>(size);
      float lo = std::round(std::min(a, b) * n);
      float len = std::max(1.f, std::round(std::fabs(b - a) * n));
      float l = lo / n, h = (lo + len) / n;
      if (a <= b) a = l, b = h;
      else a = h, b = l;
    };
    snap(q.tx0, q.tx1, t->w);
    snap(q.ty0, q.ty1, t->h);
  }
  return true;
}

void SdlBackend::PlanRuns(const DrawCmd& c, Quad& q) {
  const CellMap& cells = q.tex->cells;
  bool whole = c.uvRect.x == 0 && c.uvRect.y == 0 && c.uvRect.w == 1 && c.uvRect.h == 1;
  if (!q.axisAligned || !whole || cells.empty() || q.tx0 == q.tx1 || q.ty0 == q.ty1) {
    // Drawn whole; left out only when something opaque hides all of it.
    ScreenRect r{std::min({q.p00.x, q.p10.x, q.p11.x, q.p01.x}), std::min({q.p00.y, q.p10.y, q.p11.y, q.p01.y}),
                 std::max({q.p00.x, q.p10.x, q.p11.x, q.p01.x}), std::max({q.p00.y, q.p10.y, q.p11.y, q.p01.y})};
    if (occlusion_.Hidden(r)) {
      q.tex = nullptr;
      ++counting_.hidden;
    }
    return;
  }
  // Screen position of a texture coordinate (the quad is upright, so x and y are apart).
  float W = static_cast<float>(cells.width), H = static_cast<float>(cells.height);
  auto X = [&](float u) { return q.p00.x + (u - q.tx0) / (q.tx1 - q.tx0) * (q.p10.x - q.p00.x); };
  auto Y = [&](float v) { return q.p00.y + (v - q.ty0) / (q.ty1 - q.ty0) * (q.p01.y - q.p00.y); };
  auto U = [&](float x) { return q.tx0 + (x - q.p00.x) / (q.p10.x - q.p00.x) * (q.tx1 - q.tx0); };
  bool canCover = c.color.a >= 1.f;
  q.planned = true;
  q.firstRun = runs_.size();
  auto add = [&](int x0, int y0, int x1, int y1, CellKind kind) {
    float u0 = static_cast<float>(x0) / W, u1 = static_cast<float>(x1) / W;
    float v0 = static_cast<float>(y0) / H, v1 = static_cast<float>(y1) / H;
    float sx0 = X(u0), sx1 = X(u1), sy0 = Y(v0), sy1 = Y(v1);
    ScreenRect r{std::min(sx0, sx1), std::min(sy0, sy1), std::max(sx0, sx1), std::max(sy0, sy1)};
    // Only the spans of it that something later does not hide (and that are on the window).
    spans_.clear();
    occlusion_.VisibleSpans(r, spans_);
    if (spans_.empty()) {
      ++counting_.hidden;
      return;
    }
    bool opaque = kind == CellKind::Opaque && canCover;
    for (auto [a, b] : spans_) {
      if (!(b > a)) continue;
      Run run{{a, r.y0, b, r.y1}, u0, v0, u1, v1, opaque};
      if (a > r.x0 || b < r.x1) {
        // Texture coordinates of the span's edges, from the quad's own mapping.
        float ua = U(a), ub = U(b);
        run.u0 = std::min(ua, ub);
        run.u1 = std::max(ua, ub);
      }
      runs_.push_back(run);
    }
  };
  // Rows of cells; neighbours of one kind make one rectangle.
  for (int row = 0; row < cells.rows; ++row) {
    int y0 = row * cells.cell, y1 = std::min(cells.height, y0 + cells.cell);
    for (int col = 0; col < cells.cols;) {
      CellKind k = cells.At(col, row);
      int end = col + 1;
      while (end < cells.cols && cells.At(end, row) == k) ++end;
      if (k != CellKind::Empty) add(col * cells.cell, y0, std::min(cells.width, end * cells.cell), y1, k);
      col = end;
    }
  }
  q.runCount = runs_.size() - q.firstRun;
  // Only after all its parts are judged: they do not overlap one another.
  if (occlusion)
    for (size_t i = q.firstRun; i < runs_.size(); ++i)
      if (runs_[i].opaque) occlusion_.Cover(runs_[i].r);
}

void SdlBackend::EmitQuad(const DrawCmd& c, const Quad& q) {
  if (!q.tex) return;
  SDL_Color col = ToSdl(c.color);
  const SpriteTex& tex = *q.tex;
  // The texture holds the region of the raster that draws anything; what lies outside it
  // is clear, so the parts of a sprite there are cut off (SDL takes no coordinates outside
  // the texture). Clamping only absorbs rounding.
  const float ru0 = tex.RegionU0(), ru1 = tex.RegionU1(), rv0 = tex.RegionV0(), rv1 = tex.RegionV1();
  auto vx = [&](Vec2 p, float u, float v) {
    return SDL_Vertex{{p.x, p.y}, col, {std::clamp(tex.U(u), 0.f, 1.f), std::clamp(tex.V(v), 0.f, 1.f)}};
  };
  if (!q.planned) {
    Use(q.tex->tex);
    float ua = q.tx0, ub = q.tx1, va = q.ty0, vb = q.ty1;
    auto clip = [](float& a, float& b, float lo, float hi) {
      if (a <= b) a = std::max(a, lo), b = std::min(b, hi);
      else a = std::min(a, hi), b = std::max(b, lo);
      return a != b;
    };
    bool whole = tex.region.Whole(tex.w, tex.h);
    if (!whole && (q.tx0 == q.tx1 || q.ty0 == q.ty1)) return;
    if (!whole) {
      bool fu = ua <= ub, fv = va <= vb;
      if (!clip(ua, ub, ru0, ru1) || !clip(va, vb, rv0, rv1) || (ua <= ub) != fu || (va <= vb) != fv) return;
    }
    // Corners of the part kept, through the quad's own mapping (a parallelogram).
    auto at = [&](float u, float v) {
      float fu = (u - q.tx0) / (q.tx1 - q.tx0), fv = (v - q.ty0) / (q.ty1 - q.ty0);
      return Vec2{q.p00.x + fu * (q.p10.x - q.p00.x) + fv * (q.p01.x - q.p00.x),
                  q.p00.y + fu * (q.p10.y - q.p00.y) + fv * (q.p01.y - q.p00.y)};
    };
    Vec2 c00 = whole ? q.p00 : at(ua, va), c10 = whole ? q.p10 : at(ub, va), c11 = whole ? q.p11 : at(ub, vb),
         c01 = whole ? q.p01 : at(ua, vb);
    SDL_Vertex a = vx(c00, ua, va), b = vx(c10, ub, va), d = vx(c11, ub, vb), e = vx(c01, ua, vb);
    batch_.insert(batch_.end(), {a, b, d, a, d, e});
    counting_.spritePixels += ClippedArea(std::min({q.p00.x, q.p10.x, q.p11.x, q.p01.x}), std::min({q.p00.y, q.p10.y, q.p11.y, q.p01.y}),
                                          std::max({q.p00.x, q.p10.x, q.p11.x, q.p01.x}), std::max({q.p00.y, q.p10.y, q.p11.y, q.p01.y}));
    return;
  }
  // Opaque parts first, then the rest: the parts do not overlap, so their order is free.
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = q.firstRun; i < q.firstRun + q.runCount; ++i) {
      const Run& r = runs_[i];
      if (r.opaque != (pass == 0)) continue;
      const float u0 = std::max(r.u0, ru0), u1 = std::min(r.u1, ru1), v0 = std::max(r.v0, rv0), v1 = std::min(r.v1, rv1);
      if (!(u0 < u1) || !(v0 < v1)) continue;
      Use(q.tex->tex, r.opaque);
      counting_.spritePixels += ClippedArea(r.r.x0, r.r.y0, r.r.x1, r.r.y1);
      // Corners in the order of the whole quad's (bottom-left, bottom-right, top-right, top-left in world terms).
      auto at = [&](float u, float v) {
        float sx = q.p00.x + (u - q.tx0) / (q.tx1 - q.tx0) * (q.p10.x - q.p00.x);
        float sy = q.p00.y + (v - q.ty0) / (q.ty1 - q.ty0) * (q.p01.y - q.p00.y);
        return vx({sx, sy}, u, v);
      };
      float ua = q.tx0 <= q.tx1 ? u0 : u1, ub = q.tx0 <= q.tx1 ? u1 : u0;
      float va = q.ty0 <= q.ty1 ? v0 : v1, vb = q.ty0 <= q.ty1 ? v1 : v0;
      SDL_Vertex a = at(ua, va), b = at(ub, va), d = at(ub, vb), e = at(ua, vb);
      batch_.insert(batch_.end(), {a, b, d, a, d, e});
    }
}

void SdlBackend::DrawTriangles(const DrawCmd& c) {
  if (c.verts.size() < 3) return;
  SDL_Texture* tex = nullptr;
  const SpriteTex* t = nullptr;
  if (!c.sprite.empty()) {
    float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
    // Disc quads (shapes, particles) are rasterised for the size of their first quad.
    size_t count = c.sprite == kDiscSprite ? 3 : c.verts.size();
    for (size_t k = 0; k < count; ++k) {
      const Vertex& v = c.verts[k];
      Vec2 p = ToScreen(c.space, v.pos);
      x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
    }
    // Meshes may reach any part of the raster: their textures hold all of it.
    t = Sprite(c.sprite, std::max(x1 - x0, y1 - y0), false);
    if (!t) return;
    tex = t->tex;
  }
  Use(tex);
  size_t n = c.verts.size() / 3 * 3;
  size_t first = batch_.size();
  batch_.reserve(first + n);
  float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
  for (size_t i = 0; i < n; ++i) {
    const Vertex& v = c.verts[i];
    Vec2 p = ToScreen(c.space, v.pos);
    x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
    SDL_FPoint uv = t ? SDL_FPoint{t->U(v.uv.x), t->V(v.uv.y)} : SDL_FPoint{v.uv.x, v.uv.y};
    batch_.push_back(SDL_Vertex{{p.x, p.y}, ToSdl(v.color), uv});
  }
  if (OffScreen(x0, y0, x1, y1)) {
    batch_.resize(first);
    ++counting_.culled;
  }
}

void SdlBackend::DrawLine(const DrawCmd& c) {
  if (c.points.size() < 2) return;
  float ppu = PixelsPerUnit(c.space);
  std::vector<Vec2> pts;
  pts.reserve(c.points.size());
  for (Vec2 p : c.points) pts.push_back(ToScreen(c.space, p));
  float w0 = std::max(1.f, c.width * ppu);
  float w1 = std::max(1.f, (c.endWidth >= 0 ? c.endWidth : c.width) * ppu);
  Use(nullptr);
  scratch_.clear();
  geom::Stroke(pts, w0, w1, c.color, c.useEndColor ? c.endColor : c.color, c.loop, scratch_, 1.f);
  for (const Vertex& v : scratch_) batch_.push_back(SDL_Vertex{{v.pos.x, v.pos.y}, ToSdl(v.color), {0, 0}});
}

void SdlBackend::DrawText(const DrawCmd& c) {
  if (c.text.empty() || c.color.a <= 0) return;
  const Affine& m = c.xf;
  float sy = std::sqrt(m.c * m.c + m.d * m.d);
  float ppu = PixelsPerUnit(c.space);
  float pxf = c.fontSize * sy * ppu;
  if (!(pxf >= 2)) return;  // also NaN
  // Pixel sizes are limited before they become ints: fonts past kMaxFontPx, outlines
  // past kMaxOutlinePx and wrap widths past the largest texture buy nothing.
  int px = static_cast<int>(std::lround(std::min(pxf, static_cast<float>(kMaxFontPx))));
  float opxf = c.outlineWidth * sy * ppu;
  int opx = c.outlineWidth > 0 && c.outline.a > 0 && opxf == opxf
                ? std::max(1, static_cast<int>(std::lround(std::min(opxf, static_cast<float>(kMaxOutlinePx)))))
                : 0;
  float wrapf = c.wrapWidth * sy * ppu;
  int wrap = c.wrapWidth > 0 && wrapf == wrapf
                 ? std::max(1, static_cast<int>(std::lround(std::min(wrapf, static_cast<float>(maxTextureSide_)))))
                 : 0;
  const TextTex* t = Text(c, px, opx, wrap);
  if (!t) return;
  Vec2 anchor = ToScreen(c.space, m.Apply({0, 0}));
  float w = static_cast<float>(t->w), h = static_cast<float>(t->h);
  float x = c.align == TextAlign::Left ? anchor.x : c.align == TextAlign::Right ? anchor.x - w : anchor.x - w * 0.5f;
  float y = anchor.y - h * 0.5f;
  // Rotation: world y is up, so a counter-clockwise world angle is clockwise negative on screen.
  float deg = std::atan2(m.b, m.a) * kRad2Deg;
  if (c.space == Space::World) deg = -deg;
  bool rotated = std::fabs(deg) > 0.5f;
  SDL_FPoint centre{anchor.x - x, anchor.y - y};
  if (t->outline) {
    SDL_Color oc = ToSdl(c.outline);
    oc.a = static_cast<Uint8>(oc.a * Clamp01(c.color.a) + 0.5f);
    SDL_SetTextureColorMod(t->outline, oc.r, oc.g, oc.b);
    SDL_SetTextureAlphaMod(t->outline, oc.a);
    float o = static_cast<float>(t->outlinePx);
    SDL_FRect dst{x - o, y - o, static_cast<float>(t->ow), static_cast<float>(t->oh)};
    SDL_FPoint oc2{centre.x + o, centre.y + o};
    Copy(t->outline, dst, rotated ? deg : 0, &oc2);
  }
  SDL_Color col = ToSdl(c.color);
  SDL_SetTextureColorMod(t->fill, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(t->fill, col.a);
  SDL_FRect dst{x, y, w, h};
  Copy(t->fill, dst, rotated ? deg : 0, &centre);
}

bool SdlBackend::SaveScreenshot(const std::string& path) {
  Flush();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
  if (ok) {
    // The frame is opaque; drop whatever alpha the target kept.
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) px[y * (s->pitch / 4) + x] |= 0xFF000000u;
    ok = IMG_SavePNG(s, path.c_str()) == 0;
  }
  if (!ok) Log::Warning(std::string("screenshot failed: ") + SDL_GetError());
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace engine
