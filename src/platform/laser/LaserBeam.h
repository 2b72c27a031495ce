// LaserBeam: a glowing beam cast from its object along the object's local x axis. While
// on, every frame it casts a ray and draws the beam up to the first hit (or its full
// length): a soft wide glow, a coloured core and a white-hot centre, with a flare where
// it lands. Off, nothing is drawn and nothing is cast. Game code finds the laser among
// the children of an object and switches it with SetOn.
//
// The hit notice: while the beam touches a collider, listeners hear the hit (its collider
// and point) at most once every `hitInterval` seconds of game time. The beam is cast along
// its object's current direction every frame, so turning the object sweeps it.
//
//   int id = laser->AddHitListener([](const RaycastHit2D& h) { ... h.collider, h.point ... });
#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "platform/physics/Collision2D.h"
#include "platform/render/Renderable.h"

namespace engine {

class LaserBeam : public Renderable {
 public:
  TR_COMPONENT(LaserBeam)
  /// The beam is drawn and cast.
  bool isOn = true;
  /// Longest reach in world units.
  float maxDistance = 30;
  /// Layers the ray stops on.
  LayerMask layerMask = LayerMask::Everything();
  /// Whether trigger colliders stop the ray.
  bool hitTriggers = false;
  /// Core width in world units; the glow is three times as wide.
  float width = 0.22f;
  Color coreColor = Color::Rgb(255, 60, 70);
  Color glowColor = Color::Rgb(255, 40, 60, 90);
  /// Seconds of one pulse of the glow's width (0 = steady).
  float pulsePeriod = 0.6f;
  /// Least game time between two hit notices.
  float hitInterval = 0.1f;

  void Visit(FieldVisitor& v) override;
  void LateUpdate() override;
  void Draw(DrawList& out) override;
  Rect WorldBounds() const override;

  void SetOn(bool on);
  bool IsOn() const { return isOn; }
  /// Where the beam starts and its unit direction (world).
  Vec2 Origin() const;
  Vec2 Direction() const;
  /// Casts now; the hit of the latest cast (empty when off or nothing was hit).
  const RaycastHit2D& Cast();
  const RaycastHit2D& lastHit() const { return hit_; }
  /// End of the drawn beam (the hit point, or the far end).
  Vec2 endPoint() const { return end_; }

  using HitListener = std::function<void(const RaycastHit2D&)>;
  /// Subscribes to the hit notice; returns an id for RemoveHitListener.
  int AddHitListener(HitListener f);
  void RemoveHitListener(int id);
  /// Raises the hit notice for the latest cast when it hit something and the interval
  /// has passed (LateUpdate does this after its cast).
  void NotifyHit();
  /// Hit notices raised so far.
  int hitCount() const { return hits_; }

  /// The first laser on `o` or its children (inactive ones included), or null.
  static LaserBeam* FindIn(Object* o);
  /// Switches the laser found in `o`'s children; false when there is none.
  static bool Switch(Object* o, bool on);

 private:
  RaycastHit2D hit_{};
  Vec2 end_{};
  bool cast_ = false;
  std::vector<std::pair<int, HitListener>> listeners_;
  int nextListener_ = 0;
  double lastNotice_ = -1e9;
  int hits_ = 0;
};

}  // namespace engine
