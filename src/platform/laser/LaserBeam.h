// LaserBeam: a glowing beam cast from its object along the object's local x axis. While
// on, every frame it casts a ray and draws the beam up to the first hit (or its full
// length): a soft wide glow, a coloured core and a white-hot centre, with a flare where
// it lands. Off, nothing is drawn and nothing is cast. Game code finds the laser among
// the children of an object and switches it with SetOn.
#pragma once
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

  /// The first laser on `o` or its children (inactive ones included), or null.
  static LaserBeam* FindIn(Object* o);
  /// Switches the laser found in `o`'s children; false when there is none.
  static bool Switch(Object* o, bool on);

 private:
  RaycastHit2D hit_{};
  Vec2 end_{};
  bool cast_ = false;
};

}  // namespace engine
