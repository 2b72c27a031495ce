// Test helper: draws a DrawList with SDL's software renderer into a surface (no window),
// supersampled and filtered down, and saves PNGs. Only what the skeleton emits is drawn:
// triangles, lines (as quads) and sprites (as their tinted quad outline, no textures).
#pragma once
#include <SDL.h>
#include <SDL_image.h>

#include <string>
#include <vector>

#include "platform/render/DrawList.h"

namespace animtest {

class SoftCanvas {
 public:
  /// A canvas of w x h pixels; world units map to `pixelsPerUnit`, world (0,0) at `origin`.
  SoftCanvas(int w, int h, int supersample = 2) : w_(w), h_(h), ss_(supersample) {
    big_ = SDL_CreateRGBSurfaceWithFormat(0, w * ss_, h * ss_, 32, SDL_PIXELFORMAT_RGBA32);
    ren_ = big_ ? SDL_CreateSoftwareRenderer(big_) : nullptr;
    if (ren_) SDL_SetRenderDrawBlendMode(ren_, SDL_BLENDMODE_BLEND);
  }
  ~SoftCanvas() {
    if (ren_) SDL_DestroyRenderer(ren_);
    if (big_) SDL_FreeSurface(big_);
  }
  SoftCanvas(const SoftCanvas&) = delete;
  SoftCanvas& operator=(const SoftCanvas&) = delete;
  bool ok() const { return ren_ != nullptr; }

  void Clear(SDL_Color c) {
    SDL_SetRenderDrawColor(ren_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(ren_);
  }
  /// A filled rectangle in output pixels (background panels).
  void FillRect(int x, int y, int w, int h, SDL_Color c) {
    SDL_SetRenderDrawColor(ren_, c.r, c.g, c.b, c.a);
    SDL_Rect r{x * ss_, y * ss_, w * ss_, h * ss_};
    SDL_RenderFillRect(ren_, &r);
  }

  /// Draws world commands with world (0,0) at output pixel `origin` (y up), `ppu` px/unit.
  void Draw(const engine::DrawList& list, engine::Vec2 origin, float ppu) {
    auto toPx = [&](engine::Vec2 p) {
      return SDL_FPoint{(origin.x + p.x * ppu) * static_cast<float>(ss_), (origin.y - p.y * ppu) * static_cast<float>(ss_)};
    };
    auto col = [](engine::Color c) {
      auto b = [](float v) { return static_cast<Uint8>(engine::Clamp01(v) * 255.f + 0.5f); };
      return SDL_Color{b(c.r), b(c.g), b(c.b), b(c.a)};
    };
    std::vector<SDL_Vertex> v;
    for (const engine::DrawCmd& c : list.commands()) {
      v.clear();
      if (c.kind == engine::DrawCmd::Kind::Triangles) {
        for (auto& x : c.verts) v.push_back({toPx(x.pos), col(x.color), {0, 0}});
      } else if (c.kind == engine::DrawCmd::Kind::Line) {
        size_t n = c.points.size();
        for (size_t i = 0; i + 1 < n + (c.loop ? 1 : 0); ++i) {
          engine::Vec2 a = c.points[i], b = c.points[(i + 1) % n];
          engine::Vec2 d = (b - a).Normalized();
          engine::Vec2 nn{-d.y * c.width / 2, d.x * c.width / 2};
          engine::Vec2 q[6] = {a + nn, a - nn, b - nn, a + nn, b - nn, b + nn};
          for (auto& p : q) v.push_back({toPx(p), col(c.color), {0, 0}});
        }
      } else if (c.kind == engine::DrawCmd::Kind::Sprite) {
        engine::Vec2 hs = c.size * 0.5f;
        engine::Vec2 q[6] = {{-hs.x, -hs.y}, {hs.x, -hs.y}, {hs.x, hs.y}, {-hs.x, -hs.y}, {hs.x, hs.y}, {-hs.x, hs.y}};
        for (auto& p : q) v.push_back({toPx(c.xf.Apply(p)), col(c.color), {0, 0}});
      }
      if (!v.empty()) SDL_RenderGeometry(ren_, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
    }
  }

  /// The filtered output image (caller frees).
  SDL_Surface* Resolve() {
    SDL_RenderPresent(ren_);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect src{0, 0, w_ * ss_, h_ * ss_}, dst{0, 0, w_, h_};
    if (ss_ == 1) SDL_BlitSurface(big_, nullptr, out, nullptr);
    else if (SDL_SoftStretchLinear(big_, &src, out, &dst) != 0) SDL_BlitScaled(big_, &src, out, &dst);
    return out;
  }
  bool SavePng(const std::string& path) {
    SDL_Surface* s = Resolve();
    bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (s) SDL_FreeSurface(s);
    return ok;
  }

 private:
  int w_, h_, ss_;
  SDL_Surface* big_ = nullptr;
  SDL_Renderer* ren_ = nullptr;
};

/// Reads one pixel of a surface in RGBA32.
inline SDL_Color PixelAt(SDL_Surface* s, int x, int y) {
  Uint32 p = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
  SDL_Color c;
  SDL_GetRGBA(p, s->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

}  // namespace animtest
