#include "platform/render/Coverage.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool CellMap::Uniform() const {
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
  m.cols = (w + cell - 1) / cell;
  m.rows = (h + cell - 1) / cell;
  // Per texel row: is it all opaque, all clear, within each cell's columns (plus a one-texel rim)?
  m.kinds.assign(static_cast<size_t>(m.cols * m.rows), CellKind::Partial);
  for (int row = 0; row < m.rows; ++row)
    for (int col = 0; col < m.cols; ++col) {
      int x0 = std::max(0, col * cell - 1), x1 = std::min(w, (col + 1) * cell + 1);
      int y0 = std::max(0, row * cell - 1), y1 = std::min(h, (row + 1) * cell + 1);
      bool opaque = true, clear = true;
      for (int y = y0; y < y1 && (opaque || clear); ++y) {
        const uint32_t* line = px + static_cast<size_t>(y) * static_cast<size_t>(pitch);
        for (int x = x0; x < x1; ++x) {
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

void OcclusionGrid::Reset(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  cols_ = (width_ + kTile - 1) / kTile;
  rows_ = (height_ + kTile - 1) / kTile;
  tiles_.assign(static_cast<size_t>(cols_ * rows_), 0);
  covered_ = 0;
}

bool OcclusionGrid::Hidden(const ScreenRect& r) const {
  if (!(r.x1 > 0 && r.y1 > 0 && r.x0 < static_cast<float>(width_) && r.y0 < static_cast<float>(height_))) return true;
  if (covered_ == 0) return false;
  // Tiles the rectangle touches (an edge on a tile boundary does not touch the next tile).
  int c0 = std::max(0, static_cast<int>(std::floor(r.x0 / kTile)));
  int r0 = std::max(0, static_cast<int>(std::floor(r.y0 / kTile)));
  int c1 = std::min(cols_ - 1, static_cast<int>(std::ceil(r.x1 / kTile)) - 1);
  int r1 = std::min(rows_ - 1, static_cast<int>(std::ceil(r.y1 / kTile)) - 1);
  for (int y = r0; y <= r1; ++y)
    for (int x = c0; x <= c1; ++x)
      if (!tiles_[static_cast<size_t>(y * cols_ + x)]) return false;
  return true;
}

void OcclusionGrid::Cover(const ScreenRect& r) {
  // Tiles wholly inside; the window's last row and column end at its edge.
  auto first = [](float v) { return static_cast<int>(std::ceil(v / kTile)); };
  int c0 = std::max(0, first(r.x0)), r0 = std::max(0, first(r.y0));
  int c1 = std::min(cols_, static_cast<int>(std::floor(r.x1 / kTile)));
  int r1 = std::min(rows_, static_cast<int>(std::floor(r.y1 / kTile)));
  if (r.x1 >= static_cast<float>(width_)) c1 = cols_;
  if (r.y1 >= static_cast<float>(height_)) r1 = rows_;
  for (int y = r0; y < r1; ++y)
    for (int x = c0; x < c1; ++x) {
      uint8_t& t = tiles_[static_cast<size_t>(y * cols_ + x)];
      if (!t) {
        t = 1;
        ++covered_;
      }
    }
}

}  // namespace engine
