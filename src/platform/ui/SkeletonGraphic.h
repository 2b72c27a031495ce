// SkeletonGraphic: shows the skeleton of the SkeletonAnimation on the same object inside
// this UI rectangle, as a graphic in UI draw order (the shop's cells, the characters on
// the reward pages).
//
//   {"type": "SkeletonAnimation", "dataName": "red", "initialSkinName": "R3",
//    "animationName": "idle_home", "unscaledTime": true},
//   {"type": "SkeletonGraphic", "clipTo": "@Cell"}
//
// The SkeletonAnimation keeps playing, taking skins and firing its events as anywhere
// else; it stops drawing in the world (drawInWorld off) and this graphic draws its pose.
// With `fit` the set-up pose of the worn skin is scaled to fit the rectangle and centred
// in it; without, the skeleton's origin sits on the pivot at `unitSize` canvas units per
// skeleton unit. `scale` and `offset` (local units) adjust either. Everything drawn is cut
// at the edges of the clip rectangle (this object's, or `clipTo`'s), so a jump or a hat
// never spills over a neighbouring cell.
#pragma once
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"

namespace engine {

class SkeletonAnimation;

class SkeletonGraphic : public Graphic {
 public:
  TR_COMPONENT(SkeletonGraphic)
  SkeletonGraphic() { raycastTarget = false; }

  /// Scale the set-up pose to fit the rectangle (centred).
  bool fit = true;
  /// Canvas units per skeleton unit when not fitting.
  float unitSize = 100;
  /// Multiplies the size either way.
  float scale = 1;
  /// Moves the skeleton, in local units.
  Vec2 offset{};
  /// Cut what is drawn at the clip rectangle's edges.
  bool clip = true;
  /// The rectangle to clip to (empty = this object's).
  Ref<Object> clipTo;

  void Visit(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;

  /// The skeleton shown (null when the object has none).
  SkeletonAnimation* skeleton() const;
  /// Skeleton space -> local units of the rectangle, for the current skin's set-up pose.
  Affine SkeletonToLocal(const Rect& rect) const;
  /// The clip rectangle in screen pixels (axis-aligned bounds of its corners); false when
  /// the clip object is not laid out.
  bool ClipRect(Rect& out) const;

 protected:
  void Populate(DrawList& out, const Context& ctx) override;

 private:
  void Claim();
  bool warned_ = false;
};

}  // namespace engine
