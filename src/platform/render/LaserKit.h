// LaserKit: a harmful laser beam cast from its object along the object's right (its local
// +x), switched on and off by the game. While on, the beam is ray-cast every frame (so a
// turning object sweeps it), drawn from its object to what it meets (or to `maxLength`),
// and, while it touches a collider, raises the hit notice carrying that collider and the
// point, at most once every `hitInterval` seconds of game time. While off nothing is drawn
// and nothing is hit.
//
//   auto* kit = obj->AddComponent<LaserKit>();
//   int id = kit->AddHitListener([](const LaserHit& h) { ... h.collider, h.point ... });
//   kit->SetLaserOn(false);
//
// The beam's looks are plain (a glowing core over a wider halo); a sprite-based beam
// renderer can take over the drawing by switching `drawBeam` off and reading beamStart()
// and beamEnd() each frame. `endPoint`, when given, is kept on the beam's end.
#pragma once
#include <functional>
#include <vector>

#include "platform/physics/Collision2D.h"
#include "platform/render/Renderable.h"

namespace engine {

class Collider2D;

/// One hit of the beam: the collider met first and where.
struct LaserHit {
  Collider2D* collider = nullptr;
  Vec2 point;
  Vec2 normal;
  float distance = 0;
};

class LaserKit : public Renderable {
 public:
  TR_COMPONENT(LaserKit)
  using HitListener = std::function<void(const LaserHit&)>;

  /// On: drawn and ray-cast.
  bool laserOn = true;
  /// Length of the beam when it meets nothing, and of its ray cast.
  float maxLength = 30.f;
  /// Layers the beam meets (triggers never stop it).
  LayerMask hitLayers = LayerMask::Everything();
  /// Least game time between two hit notices.
  float hitInterval = 0.1f;
  /// Distance from the object's position to where the beam starts.
  float startOffset = 0.f;
  /// Drawing: core and halo widths and colours; off when another renderer draws the beam.
  bool drawBeam = true;
  float width = 0.12f;
  float haloWidth = 0.36f;
  Color color = Color{1.f, 0.25f, 0.2f, 1.f};
  Color coreColor = Color{1.f, 0.95f, 0.9f, 1.f};
  /// An object moved onto the beam's end every frame (may be missing).
  Ref<Object> endPoint;

  void Visit(FieldVisitor& v) override;
  void Update() override;
  void Draw(DrawList& out) override;
  Rect WorldBounds() const override;

  /// Switches the beam on or off.
  void SetLaserOn(bool on);
  bool isOn() const { return laserOn; }
  /// Subscribes to the hit notice; returns an id for RemoveHitListener.
  int AddHitListener(HitListener f);
  void RemoveHitListener(int id);
  /// Casts the beam now (Update does this every frame while on) and raises the notice when due.
  void Cast();
  /// Where the beam starts and ends after the last cast, and what it met (collider null: nothing).
  Vec2 beamStart() const { return start_; }
  Vec2 beamEnd() const { return end_; }
  const LaserHit& lastHit() const { return hit_; }
  /// Notices raised so far.
  int hitCount() const { return hits_; }

 private:
  std::vector<std::pair<int, HitListener>> listeners_;
  int nextId_ = 0;
  Vec2 start_, end_;
  LaserHit hit_;
  double lastNotice_ = -1e9;
  int hits_ = 0;
};

}  // namespace engine
