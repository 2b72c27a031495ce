// SpriteShatter: breaks the sprite of its object into pieces that fly apart, spin, fall and
// fade. The object's SpriteRenderer is hidden at the break and the pieces are drawn with
// the same picture (each piece a triangle cut out of it), so any sprite can shatter.
//
//   auto* s = obj->AddComponent<SpriteShatter>();
//   s->Shatter(obj->transform().position().xy(), 6.f);   // push away from a point
//
// The pieces live `lifetime` seconds of game time; their alpha falls to 0 over the last
// `fadeTime` of it. Nothing is drawn before the break or after the pieces are gone.
#pragma once
#include <vector>

#include "platform/render/Renderable.h"

namespace engine {

class SpriteRenderer;

class SpriteShatter : public Renderable {
 public:
  TR_COMPONENT(SpriteShatter)
  /// Pieces across and up the sprite (each cell becomes two triangles).
  int columns = 4;
  int rows = 4;
  /// How far the inner grid points are moved at random, as a fraction of a cell (0..0.45).
  float jitter = 0.3f;
  /// Speed given to a piece by a push of force 1, units per second.
  float speedPerForce = 1.f;
  /// Force of a Shatter() without one.
  float defaultForce = 6.f;
  /// Upward speed added to every piece.
  float lift = 2.f;
  /// Gravity on the pieces, units per second squared (down).
  float gravity = 15.f;
  /// Spin of a piece, up to this many degrees per second either way.
  float maxSpin = 360.f;
  /// Seconds the pieces live, and the last part of it in which they fade.
  float lifetime = 1.2f;
  float fadeTime = 0.6f;

  /// One piece: a triangle in world space, moving and turning about its centre.
  struct Piece {
    Vec2 centre;
    Vec2 corner[3];   // offsets from the centre (world units, turned with the piece)
    Vec2 uv[3];       // texture coordinates of the corners (v down)
    Vec2 velocity;
    float spin = 0;   // degrees per second
    float angle = 0;  // degrees turned so far
  };

  void Visit(FieldVisitor& v) override;
  void Update() override;
  void Draw(DrawList& out) override;
  Rect WorldBounds() const override;

  /// Breaks the object's sprite now, pushing the pieces away from `from` with `force`.
  /// Returns false (and does nothing) when already broken or there is no sprite to break.
  bool Shatter(Vec2 from, float force);
  /// Breaks with `defaultForce`, pushing away from the object's position.
  bool Shatter();
  bool isShattered() const { return shattered_; }
  /// Pieces still flying (0 before the break and once they have faded).
  int pieceCount() const { return static_cast<int>(pieces_.size()); }
  const std::vector<Piece>& pieces() const { return pieces_; }
  /// Alpha of the pieces now (1 until the fade starts).
  float alpha() const;
  /// Moves the pieces on by `dt` seconds (Update does this with the frame's game time).
  void Simulate(float dt);

 private:
  std::vector<Piece> pieces_;
  std::string sprite_;
  Color color_ = Color::White();
  bool shattered_ = false;
  float age_ = 0;
};

}  // namespace engine
