// The light beam and its mirrors: `tia` casts a beam from where it starts, bounces it off
// mirrors (tag "guong") up to maxReflections times and lights the receiver (tag "pos")
// the beam ends on; `RopeMove` is that receiver, lifting its rope while lit.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/physics/Collision2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"

class RopeMove;

class tia : public engine::Component {
 public:
  TR_COMPONENT(tia)
  /// Ray distance when it meets nothing at the start: the beam is drawn this far.
  static constexpr float kFarDistance = 999.f;
  /// A bounced ray starts this far off the mirror.
  static constexpr float kSurfaceOffset = 1e-4f;

  int maxReflections = 10;
  int currentReflections = 0;
  /// Where the beam starts (the object's position on the first frame).
  engine::Vec2 startPoint;
  /// The beam's first direction.
  engine::Vec2 direction{1, 0};
  /// The drawn beam.
  std::vector<engine::Vec3> Points;
  int defaultRayDistance = 100;
  engine::Ref<engine::LineRenderer> lr;
  /// The last receiver the beam ended on.
  engine::Ref<RopeMove> ropeMove;
  bool dongbang = false, tanbang = false, tiaxanh = false;  // kept for the level data

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  /// Recomputes the beam now (Update does this every frame).
  void Trace();
  void ReflectFurther(engine::Vec2 origin, const engine::RaycastHit2D& hit);
  void ProcessLogic(const engine::RaycastHit2D& hit);
};

class RopeMove : public engine::Component {
 public:
  TR_COMPONENT(RopeMove)
  engine::Ref<engine::Object> Rope;
  /// Rest and lifted marks.
  engine::Ref<engine::Object> pos1, pos2;
  /// Lit by the beam.
  bool move = false;
  /// Sprites of the receiver lit and unlit.
  std::string lightActive, lighDeactive;
  /// Units per second.
  float time = 2;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
};
