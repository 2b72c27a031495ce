// The real renderer: an SDL window and SDL_Renderer (accelerated when available, the
// software renderer otherwise), or an off-screen software surface for PNG frames.
// Sprites are rasterised from SVG at the size they appear on screen (cached per sprite
// and size step) or loaded from PNG; text is SDL_ttf with the DejaVu fonts, cached per
// string and size; shapes and lines are SDL_RenderGeometry triangles. The sizes a frame
// needs and lacks (a scene's first frame needs dozens) are rasterised on a few threads
// before it is drawn. A sprite texture holds only the part of its raster that draws (see
// TexelRegion): a layer of hills leaves out its clear sky, a gradient is one texel across.
//
// Drawing a frame costs pixels on a software renderer, so the backend draws as few as give
// the same picture: consecutive commands of one texture go to SDL as one batch (tints ride
// in the vertex colours); commands wholly off the window are skipped; an upright sprite is
// drawn as the parts of its texture that hold something (see CellMap), and walking the
// frame from the front, parts wholly behind opaque parts drawn later are left out
// (OcclusionGrid). Opaque parts are drawn without blending. Draw order never changes.
#pragma once
#include <algorithm>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Coverage.h"
#include "platform/render/RenderBackend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Vertex;
struct SDL_FRect;
struct SDL_FPoint;
typedef struct _TTF_Font TTF_Font;

namespace engine {

struct SdlOptions {
  std::string title = "Twin Roll";
  int width = 1280;
  int height = 720;
  bool resizable = true;
  bool fullscreen = false;
  bool vsync = true;        // when the renderer offers it
  bool hidden = false;      // create the window hidden
  bool software = false;    // force SDL's software renderer
  bool offscreen = false;   // no window: draw into a surface (PNG frames, headless previews)
};

class SdlBackend : public RenderBackend {
 public:
  /// Largest font size opened (larger text is drawn from it, scaled) and outline width.
  static constexpr int kMaxFontPx = 512;
  static constexpr int kMaxOutlinePx = 64;
  /// Frames a texture (a sprite size, a string) is kept without being drawn, and the frames
  /// between looks for such textures.
  static constexpr int64_t kKeepUnused = 60;
  static constexpr int64_t kEvictEvery = 30;
  /// Opens the window (or the off-screen surface). Null with `error` set on failure.
  static std::unique_ptr<SdlBackend> Create(const SdlOptions& options = {}, std::string* error = nullptr);
  ~SdlBackend() override;

  const char* name() const override { return "sdl"; }
  void DrawFrame(const RenderView& view, const std::vector<const DrawCmd*>& cmds) override;
  /// Drops the sprites and strings `cmds` does not draw, then draws them.
  void Prepare(const RenderView& view, const std::vector<const DrawCmd*>& cmds) override;
  void Present() override;
  int width() const override { return width_; }
  int height() const override { return height_; }
  bool SaveScreenshot(const std::string& path) override;
  float MeasureText(const std::string& text, float pixelSize, bool bold) const override;

  void SetFullscreen(bool on);
  void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
  bool fullscreen() const { return fullscreen_; }
  void SetTitle(const std::string& title);
  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  /// The SDL renderer's name ("software", "opengl", ...).
  std::string rendererName() const;
  bool vsync() const { return vsync_; }

  struct CacheStats {
    int spriteTextures = 0;
    int textTextures = 0;
    int64_t rasterisations = 0;  // SVG rasterisations and PNG loads so far
    int64_t textRenders = 0;     // strings rendered to textures so far
  };
  CacheStats cacheStats() const;
  /// Counts of the last frame drawn.
  struct FrameStats {
    int drawCalls = 0;   // geometry batches and texture copies handed to SDL
    int culled = 0;      // commands wholly outside the window, not drawn
    int hidden = 0;      // sprite parts behind opaque parts drawn later, not drawn
    int vertices = 0;
    double spritePixels = 0;  // window pixels covered by sprite parts drawn (overdraw included)
  };
  const FrameStats& frameStats() const { return frameStats_; }
  /// Most strings kept as textures.
  size_t textCacheLimit = 512;
  /// Leaves out sprite parts hidden behind opaque parts drawn later (same pixels either way).
  bool occlusion = true;
  /// Sprite textures hold only the part of their raster that draws (same pixels either way
  /// with linear filtering; see TexelRegion). Off on SDL's software renderer. Applies to
  /// textures made after the change.
  bool compactTextures = true;
  /// Texels held by sprite textures (what they take in the renderer, at 4 bytes each).
  int64_t spriteTexels() const;
  /// Texels held by text textures (fill and outline).
  int64_t textTexels() const;
  /// The largest textures held, one line each ("name bucket WxH"), for memory reports.
  std::vector<std::string> LargestTextures(size_t count) const;

 private:
  SdlBackend() = default;
  struct SpriteTex {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;  // the raster's size: texture coordinates are fractions of it
    int64_t lastUsed = 0;
    CellMap cells;  // where the raster is empty, opaque or neither
    // The texture holds only the texels [x0, x0+rw) x [y0, y0+rh) of the raster (see Compact).
    TexelRegion region;
    /// Texture coordinate in the texture of a coordinate (fraction of the raster).
    float U(float u) const { return (u * static_cast<float>(w) - static_cast<float>(region.x)) / static_cast<float>(region.w); }
    float V(float v) const { return (v * static_cast<float>(h) - static_cast<float>(region.y)) / static_cast<float>(region.h); }
    /// The region's bounds as fractions of the raster.
    float RegionU0() const { return static_cast<float>(region.x) / static_cast<float>(w); }
    float RegionU1() const { return static_cast<float>(region.x + region.w) / static_cast<float>(w); }
    float RegionV0() const { return static_cast<float>(region.y) / static_cast<float>(h); }
    float RegionV1() const { return static_cast<float>(region.y + region.h) / static_cast<float>(h); }
  };
  struct SpriteEntry {
    bool missing = false;
    bool svg = false;
    std::string path;
    std::shared_ptr<const std::string> bytes;  // a picture held in memory instead of a file
    float natW = 0, natH = 0;
    std::list<std::pair<int, SpriteTex>> buckets;  // longer side in pixels -> texture (stable addresses within a frame)
    SpriteTex png;
  };
  struct TextTex {
    std::string key;
    SDL_Texture* fill = nullptr;
    SDL_Texture* outline = nullptr;
    int w = 0, h = 0, ow = 0, oh = 0, outlinePx = 0;
    int64_t lastUsed = 0;
  };
  /// The texture of a sprite at a size; `compact` lets it hold only the region that draws
  /// (sprite quads, which are cut to it), meshes ask for the whole raster.
  const SpriteTex* Sprite(const std::string& name, float pixelsLongSide, bool compact = true);
  /// Texture size of an SVG sprite at size step `bucket`.
  static std::pair<int, int> RasterSize(const SpriteEntry& e, int bucket);
  /// Makes the texture of a loaded surface (and frees the surface); false when it failed.
  bool Upload(SpriteEntry& e, SDL_Surface* s, SpriteTex& t, bool compact);
  /// Longer side in window pixels a sprite command is drawn at, or -1 when it draws nothing.
  float RasterSide(const DrawCmd& c) const;
  /// Rasterises on worker threads the SVG sizes the frame needs and the cache lacks (a
  /// scene's first frame needs dozens), before the frame is drawn.
  void RasteriseAhead(const std::vector<const DrawCmd*>& cmds);
  static constexpr size_t kRasterThreads = 4;
  static constexpr size_t kTrimAfter = 8;  // rasterisations in one go that free memory after
  const TextTex* Text(const DrawCmd& c, int px, int outlinePx, int wrapPx);
  TTF_Font* Font(int px, bool bold, int outlinePx) const;
  /// Hands the batch to SDL: one draw call for every command since the texture changed.
  void Flush();
  /// Continues the batch when `tex` is its texture, else flushes and starts one with it.
  void Use(SDL_Texture* tex, bool opaque = false);
  /// A sprite command as screen corners and texture coordinates (p00 is the sprite's
  /// bottom-left corner in world space, top-left on the screen).
  struct Quad {
    const SpriteTex* tex = nullptr;
    Vec2 p00, p10, p11, p01;
    float tx0 = 0, tx1 = 1, ty0 = 0, ty1 = 1;
    bool axisAligned = false;
    bool planned = false;      // drawn as the runs below
    size_t firstRun = 0, runCount = 0;
  };
  /// Part of a sprite drawn as one rectangle: texels [u0,u1) x [v0,v1).
  struct Run {
    ScreenRect r;
    float u0, v0, u1, v1;
    bool opaque;
  };
  bool MakeQuad(const DrawCmd& c, Quad& q);
  void PlanRuns(const DrawCmd& c, Quad& q);
  void EmitQuad(const DrawCmd& c, const Quad& q);
  void Copy(SDL_Texture* tex, const SDL_FRect& dst, double deg, const SDL_FPoint* centre);
  double ClippedArea(float x0, float y0, float x1, float y1) const {
    float w = std::min(x1, static_cast<float>(width_)) - std::max(x0, 0.f);
    float h = std::min(y1, static_cast<float>(height_)) - std::max(y0, 0.f);
    return w > 0 && h > 0 ? static_cast<double>(w) * h : 0.0;
  }
  bool OffScreen(float x0, float y0, float x1, float y1) const {
    return x1 < 0 || y1 < 0 || x0 > static_cast<float>(width_) || y0 > static_cast<float>(height_);
  }
  void DrawTriangles(const DrawCmd& c);
  void DrawLine(const DrawCmd& c);
  void DrawText(const DrawCmd& c);
  Vec2 ToScreen(Space s, Vec2 p) const;
  float PixelsPerUnit(Space s) const { return s == Space::World ? 1.f / px_ : 1.f; }
  void UpdateSize();
  /// Drops the textures (sprite sizes and strings) not drawn for kKeepUnused frames: what a
  /// scene left behind, a closed page, the sizes a zoom went through.
  void Evict();
  /// At the end of a frame, for each sprite that gained a size in it: drops its sizes the
  /// frame did not draw, so a sprite whose size changed holds one copy, not one per step.
  void DropOtherSizes();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // off-screen target
  bool fullscreen_ = false;
  bool vsync_ = false;
  int maxTextureSide_ = 8192;
  std::set<std::string> tooLarge_;  // texts refused, logged once each  // from the renderer; larger text is not rasterised
  int width_ = 0, height_ = 0;
  // Per frame.
  RenderView view_;
  float px_ = 0.01f;  // world units per pixel
  int64_t frame_ = 0;
  std::vector<SDL_Vertex> batch_;
  SDL_Texture* batchTex_ = nullptr;
  bool batchOpaque_ = false;
  std::vector<Quad> quads_;  // per command of the frame
  std::vector<Run> runs_;
  std::vector<std::pair<float, float>> spans_;
  OcclusionGrid occlusion_;
  FrameStats frameStats_, counting_;
  std::vector<Vertex> scratch_;
  // Caches.
  std::unordered_map<std::string, SpriteEntry> sprites_;
  std::vector<SpriteEntry*> grown_;  // sprites that gained a size this frame
  std::list<TextTex> textLru_;  // front = most recent
  std::unordered_map<std::string, std::list<TextTex>::iterator> textIndex_;
  mutable std::unordered_map<int, TTF_Font*> fonts_;
  std::string fontRegular_, fontBold_;
  int64_t rasterisations_ = 0, textRenders_ = 0;
};

}  // namespace engine
