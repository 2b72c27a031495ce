// What a sprite's texture holds where, and what the frame already hides: the renderer uses
// both to draw fewer pixels without changing any.
//
// A CellMap splits a texture into square cells and marks each empty (nothing to draw),
// opaque (every texel fully opaque) or partial. Each judgement includes a one-texel rim
// around the cell, as bilinear filtering of the cell's pixels reads that far.
//
// An OcclusionGrid covers the window in square tiles. Walking a frame's commands from the
// front to the back, the opaque rectangles drawn later cover the tiles they span from side
// to side, row of pixels by row of pixels; a rectangle whose every tile is wholly covered
// cannot show and need not be drawn.
//
//   CellMap cells = CellMap::FromPixels(px, w, h, pitch / 4, 0xFF000000u, 24);
//   OcclusionGrid grid;
//   grid.Reset(1280, 720);
//   if (!grid.Hidden(r)) draw(r);   // back-to-front order is kept when drawing
//   if (opaque) grid.Cover(r);
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

enum class CellKind : uint8_t { Empty = 0, Partial = 1, Opaque = 2 };

struct CellMap {
  /// Cell side in texels (textures no larger than one cell are a single cell).
  static constexpr int kCell = 32;
  int width = 0, height = 0;  // texture size in texels
  int cell = kCell;
  int cols = 0, rows = 0;
  std::vector<CellKind> kinds;  // row-major, row 0 at the texture's top

  bool empty() const { return kinds.empty(); }
  CellKind At(int col, int row) const { return kinds[static_cast<size_t>(row * cols + col)]; }
  /// True when every cell is opaque (or every cell empty): nothing to gain from cells.
  bool Uniform() const;
  /// Classifies the cells of 32-bit pixels (`pitch` in pixels) whose alpha is (p & mask) >> shift.
  static CellMap FromPixels(const uint32_t* pixels, int width, int height, int pitch, uint32_t alphaMask,
                            int alphaShift, int cell = kCell);
};

/// The part of a raster a texture needs to hold to draw exactly as the whole raster: the
/// texels [x, x+w) x [y, y+h), which are the ones with any alpha plus a one-texel clear rim
/// (bilinear filtering reads that far; beyond it every sample is clear, and clamping at the
/// texture's edge reads the clear rim). When every row of that part is one value
/// (`sameRows`, a vertical gradient) a texture one texel wide holds it; `sameCols` likewise.
struct TexelRegion {
  int x = 0, y = 0, w = 1, h = 1;
  bool sameRows = false, sameCols = false;
  int texWidth() const { return sameRows ? 1 : w; }
  int texHeight() const { return sameCols ? 1 : h; }
  /// True when it is the whole of a `width` x `height` raster, held texel for texel.
  bool Whole(int width, int height) const {
    return x == 0 && y == 0 && w == width && h == height && !sameRows && !sameCols;
  }
  /// The region of 32-bit pixels (`pitch` in pixels) whose alpha is (p & mask) >> shift.
  /// A raster with nothing in it keeps its top-left texel.
  static TexelRegion Of(const uint32_t* pixels, int width, int height, int pitch, uint32_t alphaMask, int alphaShift);
};

/// An axis-aligned rectangle on the screen, in pixels (x to the right, y down).
struct ScreenRect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class OcclusionGrid {
 public:
  static constexpr int kTile = 16;  // pixels; a tile keeps which of its pixel rows are covered
  /// Uncovers everything, for a window of `width` x `height` pixels.
  void Reset(int width, int height);
  /// True when every tile the rectangle touches is covered (a rectangle wholly off the
  /// window counts as hidden).
  bool Hidden(const ScreenRect& r) const;
  /// The parts of the rectangle, as spans of x, that are not hidden: tile columns where some
  /// tile the rectangle touches is uncovered (cut to the window). Appends to `out`.
  void VisibleSpans(const ScreenRect& r, std::vector<std::pair<float, float>>& out) const;
  /// Covers every tile lying wholly inside the rectangle.
  void Cover(const ScreenRect& r);
  int coveredTiles() const { return covered_; }

 private:
  int cols_ = 0, rows_ = 0, width_ = 0, height_ = 0, covered_ = 0;
  static constexpr uint16_t kFull = 0xFFFF;
  std::vector<uint16_t> tiles_;
};

}  // namespace engine
