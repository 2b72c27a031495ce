/*
 * Cuts a sprite into a jittered grid of triangles and moves them as free bodies until their time
 * is up. Shatter copies what it needs from the SpriteRenderer on the same object, builds the
 * pieces in world space and then disables that renderer. From there Update feeds game time to
 * Simulate, and Draw turns the current piece positions into one triangle list. The break happens
 * once: shattered_ stays set after the pieces are gone, so a second Shatter returns false.
 */
#include "platform/render/SpriteShatter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/render/SpriteRenderer.h"

namespace engine {

namespace {
constexpr int kMaxCells = 16;  // per side; more pieces than this only cost time
}

void SpriteShatter::Visit(FieldVisitor& v) {
  v.Field("columns", columns);
  v.Field("rows", rows);
  v.Field("jitter", jitter);
  v.Field("speedPerForce", speedPerForce);
  v.Field("defaultForce", defaultForce);
  v.Field("lift", lift);
  v.Field("gravity", gravity);
  v.Field("maxSpin", maxSpin);
  v.Field("lifetime", lifetime);
  v.Field("fadeTime", fadeTime);
  VisitSorting(v);
}

bool SpriteShatter::Shatter() { return Shatter(transform().position().xy(), defaultForce); }

bool SpriteShatter::Shatter(Vec2 from, float force) {
  if (shattered_) return false;
  SpriteRenderer* sr = GetComponent<SpriteRenderer>();
  if (!sr || sr->sprite.empty() || !sr->enabled()) return false;
  shattered_ = true;
  age_ = 0;
  sprite_ = sr->sprite;
  color_ = sr->color;
  // The sprite's sorting is taken over only while this component still has the default one, so a
  // layer or order set here wins.
  if (sortingLayerName == "Default" && sortingOrder == 0) {
    sortingLayerName = sr->sortingLayerName;
    sortingOrder = sr->sortingOrder;
  }
  const int cols = std::clamp(columns, 1, kMaxCells), rws = std::clamp(rows, 1, kMaxCells);
  // Two neighbouring points can close in by at most 0.9 of a cell at this limit, so they never
  // swap places.
  const float jit = std::clamp(jitter, 0.f, 0.45f);
  const Affine m = sr->WorldMatrix();
  const Vec2 size = sr->drawSize();
  const Vec2 pivot = sr->pivot;
  // Grid points in sprite units (0..1 from the bottom-left), inner ones moved a little.
  std::vector<Vec2> grid(static_cast<size_t>((cols + 1) * (rws + 1)));
  for (int j = 0; j <= rws; ++j)
    for (int i = 0; i <= cols; ++i) {
      Vec2 g{static_cast<float>(i) / cols, static_cast<float>(j) / rws};
      // Points on the outer edge keep this coordinate, so the pieces together still fill the
      // sprite's outline.
      if (i > 0 && i < cols) g.x += Random::Range(-jit, jit) / cols;
      if (j > 0 && j < rws) g.y += Random::Range(-jit, jit) / rws;
      grid[static_cast<size_t>(j * (cols + 1) + i)] = g;
    }
  auto world = [&](Vec2 g) { return m.Apply({(g.x - pivot.x) * size.x, (g.y - pivot.y) * size.y}); };
  auto uv = [&](Vec2 g) {
    // Grid points count up from the bottom and texture coordinates count down from the top, so v
    // is turned over unless flipY already does that.
    float u = sr->flipX ? 1 - g.x : g.x, v = sr->flipY ? g.y : 1 - g.y;
    return Vec2{u, v};
  };
  auto addPiece = [&](Vec2 a, Vec2 b, Vec2 c) {
    Piece p;
    Vec2 wa = world(a), wb = world(b), wc = world(c);
    // Corners are stored relative to the centroid, which lets Draw spin a piece without moving it.
    p.centre = (wa + wb + wc) * (1.f / 3.f);
    p.corner[0] = wa - p.centre;
    p.corner[1] = wb - p.centre;
    p.corner[2] = wc - p.centre;
    p.uv[0] = uv(a);
    p.uv[1] = uv(b);
    p.uv[2] = uv(c);
    Vec2 away = p.centre - from;
    float len = away.Length();
    // A piece right at the push point has no direction to normalise, so it gets a random upward
    // one.
    Vec2 dir = len > 1e-4f ? away * (1.f / len) : Vec2{Random::Range(-1.f, 1.f), 1.f}.Normalized();
    // With force 6 and speedPerForce 1 the push is 3.6 to 7.2 units per second; lift is added
    // afterwards and does not scale with force.
    p.velocity = dir * (force * speedPerForce * Random::Range(0.6f, 1.2f)) + Vec2{0, lift};
    p.spin = Random::Range(-maxSpin, maxSpin);
    pieces_.push_back(p);
  };
  pieces_.clear();
  for (int j = 0; j < rws; ++j)
    for (int i = 0; i < cols; ++i) {
      Vec2 p00 = grid[static_cast<size_t>(j * (cols + 1) + i)], p10 = grid[static_cast<size_t>(j * (cols + 1) + i + 1)];
      Vec2 p01 = grid[static_cast<size_t>((j + 1) * (cols + 1) + i)],
           p11 = grid[static_cast<size_t>((j + 1) * (cols + 1) + i + 1)];
      // Alternate the diagonal so the cracks do not all run one way.
      if ((i + j) % 2 == 0) {
        addPiece(p00, p10, p11);
        addPiece(p00, p11, p01);
      } else {
        addPiece(p00, p10, p01);
        addPiece(p10, p11, p01);
      }
    }
  // Comes last, since the lambdas above still read the renderer; from here only the pieces are
  // drawn.
  sr->SetEnabled(false);
  return true;
}

float SpriteShatter::alpha() const {
  if (!shattered_) return 1.f;
  float left = lifetime - age_;
  if (fadeTime <= 0) return left > 0 ? 1.f : 0.f;
  // With lifetime 1.2 and fadeTime 0.6, an age of 0.9 leaves 0.3 seconds and gives alpha 0.5.
  return std::clamp(left / fadeTime, 0.f, 1.f);
}

void SpriteShatter::Simulate(float dt) {
  if (!shattered_ || pieces_.empty() || dt <= 0) return;
  age_ += dt;
  if (age_ >= lifetime) {
    // An empty list is what stops Simulate, Draw and WorldBounds from doing further work.
    pieces_.clear();
    return;
  }
  for (Piece& p : pieces_) {
    // Velocity changes before position, so the new speed already counts in this step.
    p.velocity.y -= gravity * dt;
    p.centre = p.centre + p.velocity * dt;
    p.angle += p.spin * dt;
  }
}

void SpriteShatter::Update() { Simulate(engine().time().deltaTime); }

void SpriteShatter::Draw(DrawList& out) {
  if (pieces_.empty()) return;
  Color c = color_;
  c.a *= alpha();
  if (c.a <= 0) return;
  std::vector<Vertex> verts;
  verts.reserve(pieces_.size() * 3);
  for (const Piece& p : pieces_) {
    float r = p.angle * 3.14159265f / 180.f, cs = std::cos(r), sn = std::sin(r);
    for (int k = 0; k < 3; ++k) {
      Vec2 o = p.corner[k];
      verts.push_back({p.centre + Vec2{o.x * cs - o.y * sn, o.x * sn + o.y * cs}, c, p.uv[k]});
    }
  }
  out.Triangles(Space::World, sortingLayerIndex(), sortingOrder, std::move(verts), sprite_);
}

Rect SpriteShatter::WorldBounds() const {
  if (pieces_.empty()) return {};
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const Piece& p : pieces_)
    for (const Vec2& o : p.corner) {
      // A corner's distance from the centre holds at any angle, so the box covers the piece
      // however far it has turned.
      float reach = o.Length();
      x0 = std::min(x0, p.centre.x - reach);
      x1 = std::max(x1, p.centre.x + reach);
      y0 = std::min(y0, p.centre.y - reach);
      y1 = std::max(y1, p.centre.y + reach);
    }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine

TWINROLL_COMPONENT(engine::SpriteShatter);
