/*
 * Works out which texels and screen pixels matter, so that drawing can skip the rest. FromPixels
 * and Of read a raster's alpha, one to classify cells and the other to trim. OcclusionGrid holds a
 * 16-bit mask per screen tile, one bit per pixel row: Reset clears the masks, Cover sets bits, and
 * Hidden and VisibleSpans look for masks that are not full. Coverage only grows between Resets, so
 * test a rectangle before covering it, and after covering what lies in front.
 */
#include "platform/render/Coverage.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool CellMap::Uniform() const {
  // No cells counts as uniform, while all cells partial does not.
  if (kinds.empty()) return true;
  return std::all_of(kinds.begin(), kinds.end(), [&](CellKind k) { return k == kinds.front(); }) &&
         kinds.front() != CellKind::Partial;
}

CellMap CellMap::FromPixels(const uint32_t* px, int w, int h, int pitch, uint32_t mask, int shift, int cell) {
  CellMap m;
  if (!px || w <= 0 || h <= 0 || cell <= 0) return m;
  m.width = w;
  m.height = h;
  m.cell = cell;
  // Rounds up: 70 texels in cells of 32 give 3 columns, the last one 6 wide.
  m.cols = (w + cell - 1) / cell;
  m.rows = (h + cell - 1) / cell;
  // Per texel row: is it all opaque, all clear, within each cell's columns (plus a one-texel rim)?
  m.kinds.assign(static_cast<size_t>(m.cols * m.rows), CellKind::Partial);
  for (int row = 0; row < m.rows; ++row)
    for (int col = 0; col < m.cols; ++col) {
      // Widened by the rim and cut to the texture: column 1 of 32-texel cells reads x from 31 up
      // to, not including, 65.
      int x0 = std::max(0, col * cell - 1), x1 = std::min(w, (col + 1) * cell + 1);
      int y0 = std::max(0, row * cell - 1), y1 = std::min(h, (row + 1) * cell + 1);
      bool opaque = true, clear = true;
      for (int y = y0; y < y1 && (opaque || clear); ++y) {
        const uint32_t* line = px + static_cast<size_t>(y) * static_cast<size_t>(pitch);
        for (int x = x0; x < x1; ++x) {
          // Compared with 255, so mask and shift must yield an 8-bit alpha.
          uint32_t a = (line[x] & mask) >> shift;
          if (a != 255) opaque = false;
          if (a != 0) clear = false;
        }
      }
      m.kinds[static_cast<size_t>(row * m.cols + col)] =
          opaque ? CellKind::Opaque : clear ? CellKind::Empty : CellKind::Partial;
    }
  return m;
}

TexelRegion TexelRegion::Of(const uint32_t* px, int w, int h, int pitch, uint32_t mask, int shift) {
  TexelRegion r;
  if (!px || w <= 0 || h <= 0) return r;
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y) {
    const uint32_t* line = px + static_cast<size_t>(y) * static_cast<size_t>(pitch);
    for (int x = 0; x < w; ++x)
      if ((line[x] & mask) >> shift) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = y;
      }
  }
  // x1 is still -1 when no texel had alpha; the default 1 x 1 region is returned.
  if (x1 < 0) return r;
  r.x = std::max(0, x0 - 1);
  r.y = std::max(0, y0 - 1);
  // The bounds are inclusive, so +2 takes in the rim and makes the end exclusive: alpha in columns
  // 5 to 9 gives x = 4 and w = 7.
  r.w = std::min(w, x1 + 2) - r.x;
  r.h = std::min(h, y1 + 2) - r.y;
  auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * static_cast<size_t>(pitch) + static_cast<size_t>(x)]; };
  // Compares whole pixels, not just alpha. A clear rim column differs from any row with alpha, so
  // this holds only when the content reaches both side edges.
  r.sameRows = r.w > 1;
  for (int y = r.y; y < r.y + r.h && r.sameRows; ++y)
    for (int x = r.x + 1; x < r.x + r.w; ++x)
      if (at(x, y) != at(r.x, y)) {
        r.sameRows = false;
        break;
      }
  r.sameCols = r.h > 1;
  for (int y = r.y + 1; y < r.y + r.h && r.sameCols; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      if (at(x, y) != at(x, r.y)) {
        r.sameCols = false;
        break;
      }
  return r;
}

void OcclusionGrid::Reset(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  cols_ = (width_ + kTile - 1) / kTile;
  rows_ = (height_ + kTile - 1) / kTile;
  tiles_.assign(static_cast<size_t>(cols_ * rows_), 0);
  // Pixel rows of the last tile row below the window count as covered.
  int extra = rows_ * kTile - height_;
  // With a height of 1080 there are 68 tile rows, 8 pixels too many, so the last row starts with
  // bits 8 to 15 set. Without this those tiles could stay open under a rectangle ending at the
  // window's edge. At least one bit stays clear, so covered_ still starts at 0.
  if (extra > 0)
    for (int x = 0; x < cols_; ++x)
      tiles_[static_cast<size_t>((rows_ - 1) * cols_ + x)] = static_cast<uint16_t>(~0u << (kTile - extra));
  covered_ = 0;
}

bool OcclusionGrid::Hidden(const ScreenRect& r) const {
  if (!(r.x1 > 0 && r.y1 > 0 && r.x0 < static_cast<float>(width_) && r.y0 < static_cast<float>(height_))) return true;
  if (covered_ == 0) return false;
  // Tiles the rectangle touches (an edge on a tile boundary does not touch the next tile).
  int c0 = std::max(0, static_cast<int>(std::floor(r.x0 / kTile)));
  int r0 = std::max(0, static_cast<int>(std::floor(r.y0 / kTile)));
  // Ceil minus one keeps a right edge at 32 within tile 1.
  int c1 = std::min(cols_ - 1, static_cast<int>(std::ceil(r.x1 / kTile)) - 1);
  int r1 = std::min(rows_ - 1, static_cast<int>(std::ceil(r.y1 / kTile)) - 1);
  for (int y = r0; y <= r1; ++y)
    for (int x = c0; x <= c1; ++x)
      if (tiles_[static_cast<size_t>(y * cols_ + x)] != kFull) return false;
  return true;
}

void OcclusionGrid::VisibleSpans(const ScreenRect& r, std::vector<std::pair<float, float>>& out) const {
  float W = static_cast<float>(width_), H = static_cast<float>(height_);
  if (!(r.x1 > 0 && r.y1 > 0 && r.x0 < W && r.y0 < H)) return;
  float x0 = std::max(r.x0, 0.f), x1 = std::min(r.x1, W);
  int c0 = std::max(0, static_cast<int>(std::floor(x0 / kTile)));
  int r0 = std::max(0, static_cast<int>(std::floor(r.y0 / kTile)));
  int c1 = std::min(cols_ - 1, static_cast<int>(std::ceil(x1 / kTile)) - 1);
  int r1 = std::min(rows_ - 1, static_cast<int>(std::ceil(r.y1 / kTile)) - 1);
  if (covered_ == 0) {
    out.emplace_back(x0, x1);
    return;
  }
  int start = -1;
  // Runs one column past the end, where open stays false, to close a span that reaches c1.
  for (int x = c0; x <= c1 + 1; ++x) {
    bool open = false;
    if (x <= c1)
      for (int y = r0; y <= r1 && !open; ++y) open = tiles_[static_cast<size_t>(y * cols_ + x)] != kFull;
    if (open && start < 0) start = x;
    if (!open && start >= 0) {
      out.emplace_back(std::max(x0, static_cast<float>(start * kTile)), std::min(x1, static_cast<float>(x * kTile)));
      start = -1;
    }
  }
}

void OcclusionGrid::Cover(const ScreenRect& r) {
  // A pixel is painted when its centre lies inside the rectangle. Tile columns whose every
  // pixel is painted (the window's last column ends at its edge); in each, the pixel rows
  // painted are added to what the tile already has covered, so rectangles stacked on one
  // another cover a tile together.
  int c0 = std::max(0, static_cast<int>(std::floor((r.x0 - 0.5f) / kTile)) + 1);
  // A tile's last pixel centre is 15.5 from its left edge and must lie before x1: 32 gives an
  // exclusive end of 2, but 31 gives 1.
  int c1 = r.x1 >= static_cast<float>(width_) ? cols_
                                               : std::min(cols_, static_cast<int>(std::ceil((r.x1 - 15.5f) / kTile)));
  if (r.x0 < 0.5f) c0 = 0;
  int y0 = std::max(0, static_cast<int>(std::floor(r.y0 - 0.5f)) + 1);
  int y1 = std::min(rows_ * kTile, static_cast<int>(std::ceil(r.y1 - 0.5f)));
  if (r.y0 < 0.5f) y0 = 0;
  if (r.y1 >= static_cast<float>(height_)) y1 = rows_ * kTile;
  if (c0 >= c1 || y0 >= y1) return;
  for (int ty = y0 / kTile; ty * kTile < y1; ++ty) {
    int a = std::max(y0, ty * kTile) - ty * kTile, b = std::min(y1, (ty + 1) * kTile) - ty * kTile;
    // One bit per painted row: a = 4 and b = 10 give 0x3F0. A full tile shifts by 16, which needs
    // the 32-bit 1u.
    auto bits = static_cast<uint16_t>(((1u << (b - a)) - 1u) << a);
    for (int x = c0; x < c1; ++x) {
      uint16_t& t = tiles_[static_cast<size_t>(ty * cols_ + x)];
      bool was = t == kFull;
      t = static_cast<uint16_t>(t | bits);
      // Counted only on the change to full, so covering a tile again does not count it twice.
      if (!was && t == kFull) ++covered_;
    }
  }
}

}  // namespace engine
