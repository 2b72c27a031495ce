// Skeleton: the live pose of one SkeletonData instance (bone transforms, slot colours and
// attachments, the active skin) and its drawing into a DrawList.
#pragma once
#include <memory>
#include <optional>
#include <unordered_map>
#include <string>
#include <vector>

#include "platform/anim/SkeletonData.h"
#include "platform/render/DrawList.h"

namespace engine {

struct Bone {
  Vec2 position{};
  float rotation = 0;
  Vec2 scale{1, 1};
  Affine world;  // skeleton space -> world, set by UpdateWorldTransform
};

struct Slot {
  Color color = Color::White();
  std::string attachment;  // empty = nothing shown
};

class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  const SkeletonData& data() const { return *data_; }
  const std::shared_ptr<const SkeletonData>& dataPtr() const { return data_; }
  std::vector<Bone>& bones() { return bones_; }
  const std::vector<Bone>& bones() const { return bones_; }
  std::vector<Slot>& slots() { return slots_; }
  const std::vector<Slot>& slots() const { return slots_; }

  /// Bones and slots back to the set-up pose.
  void SetToSetupPose();
  void SetBonesToSetupPose();
  void SetSlotsToSetupPose();

  /// Uses the named skin; false (skin unchanged) when the data has no such skin.
  /// An empty name clears the skin (only "default" attachments show).
  bool SetSkin(const std::string& name);
  /// Uses a copy of `skin` (for example a combined skin).
  void SetSkin(const Skin& skin);
  /// Uses a new skin combining the named skins in order (later ones win). Returns false
  /// and leaves the skin unchanged if any name is unknown.
  bool SetSkins(const std::vector<std::string>& names);
  /// The active skin, or null.
  const Skin* skin() const { return skin_ ? &*skin_ : nullptr; }
  const std::string& skinName() const { static const std::string none; return skin_ ? skin_->name() : none; }

  /// The attachment slot `slot` shows now (active skin first, then "default"), or null.
  const Attachment* CurrentAttachment(int slot) const;
  const Attachment* FindAttachment(int slot, const std::string& name) const;

  /// Computes every bone's world transform under `root` (the owner's world transform).
  void UpdateWorldTransform(const Affine& root);

  /// Adds one command per visible slot (triangles, or a sprite), in slot order.
  /// Uses the world transforms of the last UpdateWorldTransform.
  void Draw(DrawList& out, Space space, int sortingLayer, int order, Color tint = Color::White()) const;

  /// Bounds of the set-up pose with the active skin, in skeleton space.
  Rect SetupBounds() const;

 private:
  /// A shape's triangles in its own frame (outline ring, fill): they depend on the shape
  /// alone, so they are made on first draw and reused; the pose only moves them.
  struct ShapeMesh {
    std::vector<Vec2> outline, fill;
  };
  /// Meshes by shape. Shapes live in the data or in the active skin, so a change of skin
  /// (or a copy of the skeleton) starts afresh.
  struct MeshCache {
    std::unordered_map<const Shape*, ShapeMesh> meshes;
    MeshCache() = default;
    MeshCache(const MeshCache&) {}
    MeshCache& operator=(const MeshCache&) {
      meshes.clear();
      return *this;
    }
  };
  const ShapeMesh& MeshOf(const Shape& sh) const;

  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  std::optional<Skin> skin_;
  mutable MeshCache cache_;
};

/// Tessellation helpers shared with tools: fills `tris` (3 points per triangle).
void TriangulatePolygon(const std::vector<Vec2>& contour, std::vector<Vec2>& tris);
/// Outward offset of a counter-clockwise contour (mitred, clamped).
std::vector<Vec2> OffsetContour(const std::vector<Vec2>& contour, float width);

}  // namespace engine
