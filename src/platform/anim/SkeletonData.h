// Skeleton data: the read-only description of a 2D rig of layered parts.
//
// Bones form a tree (parent before child) with a set-up pose. Slots are drawn in list
// order; each slot sits on a bone and shows one attachment, looked up by name in the
// active skin and then in the "default" skin. An attachment is a small stack of flat
// shapes (circle, ellipse, rounded box, polygon, star, line, sprite) with a fill colour,
// an outline colour and width and an offset from its bone. Animations key bones (offset
// from the set-up pose: translation added, rotation added, scale multiplied), slots
// (colour, attachment) and fire named events.
//
// Files live in assets/anim/<name>.json; see the format notes in assets/anim/README.md.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

/// One flat shape of an attachment, in the attachment's local space.
struct Shape {
  enum class Kind { Circle, Ellipse, RoundedBox, Polygon, Star, Line, Sprite };
  Kind kind = Kind::Circle;
  Vec2 offset{};         // centre (or origin of `points`)
  float rotation = 0;    // degrees
  Vec2 scale{1, 1};
  // Circle: radius.x; Ellipse: radius x/y; RoundedBox: size (w,h) and corner `corner`;
  // Star: `count` tips, radius.x outer, radius.y inner.
  Vec2 radius{0.5f, 0.5f};
  Vec2 size{1, 1};
  float corner = 0;
  int count = 5;
  /// Polygon outline (any simple polygon, concave allowed) or Line polyline.
  std::vector<Vec2> points;
  std::string sprite;    // Sprite: sprite name, drawn at `size`
  Color fill = Color::White();
  Color outline = Color::Clear();
  float outlineWidth = 0;  // world units, drawn outside the shape
  float lineWidth = 0.05f; // Line: stroke width (filled with `fill`)
  bool closed = false;     // Line: closed loop

  /// The outline of a filled shape as a polygon in attachment space (counter-clockwise).
  std::vector<Vec2> Contour(int segments = 0) const;
};

struct Attachment {
  std::string name;
  std::vector<Shape> shapes;  // drawn in order; empty = nothing drawn
};

struct BoneData {
  std::string name;
  int parent = -1;
  Vec2 position{};
  float rotation = 0;
  Vec2 scale{1, 1};
};

struct SlotData {
  std::string name;
  int bone = 0;
  Color color = Color::White();  // tint multiplied with every shape colour
  std::string attachment;        // set-up attachment name; empty = none
};

/// A named set of attachments keyed by (slot, attachment name).
class Skin {
 public:
  explicit Skin(std::string name = "") : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  void SetAttachment(int slot, const std::string& name, Attachment a);
  const Attachment* GetAttachment(int slot, const std::string& name) const;
  /// Adds (and overrides with) every attachment of `other`.
  void AddSkin(const Skin& other);
  /// A new skin holding the attachments of `parts` in order (later parts win).
  static Skin Combine(const std::string& name, const std::vector<const Skin*>& parts);
  const std::map<std::pair<int, std::string>, Attachment>& attachments() const { return map_; }
  bool empty() const { return map_.empty(); }

 private:
  std::string name_;
  std::map<std::pair<int, std::string>, Attachment> map_;
};

enum class CurveType { Linear, Stepped, Ease, EaseIn, EaseOut };
/// Maps 0..1 to 0..1 for a curve.
float ApplyCurve(CurveType c, float t);

struct EventData {
  float time = 0;
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

/// Keyframes of a value with N floats.
template <int N>
struct Keyframe {
  float time = 0;
  float v[N] = {};
  CurveType curve = CurveType::Linear;  // curve towards the next key
};

struct BoneTimeline {
  int bone = 0;
  std::vector<Keyframe<2>> translate;  // added to set-up position
  std::vector<Keyframe<1>> rotate;     // added to set-up rotation (degrees)
  std::vector<Keyframe<2>> scale;      // multiplies set-up scale
};

struct SlotTimeline {
  int slot = 0;
  std::vector<Keyframe<4>> color;  // replaces the slot colour
  struct AttachmentKey {
    float time = 0;
    std::optional<std::string> name;  // nullopt hides the slot
  };
  std::vector<AttachmentKey> attachment;
};

class Animation {
 public:
  std::string name;
  float duration = 0;
  std::vector<BoneTimeline> bones;
  std::vector<SlotTimeline> slots;
  std::vector<EventData> events;  // sorted by time

  /// Whether any timeline keys bone `b` / slot `s`.
  bool KeysBone(int b) const;
  bool KeysSlot(int s) const;
};

/// Samples a keyframe list at time t (clamped to the ends).
template <int N>
void SampleKeys(const std::vector<Keyframe<N>>& keys, float t, float out[N]) {
  if (keys.empty()) return;
  if (t <= keys.front().time) { for (int i = 0; i < N; ++i) out[i] = keys.front().v[i]; return; }
  if (t >= keys.back().time) { for (int i = 0; i < N; ++i) out[i] = keys.back().v[i]; return; }
  size_t k = 0;
  while (k + 1 < keys.size() && keys[k + 1].time <= t) ++k;
  const auto& a = keys[k];
  const auto& b = keys[k + 1];
  float span = b.time - a.time;
  float u = span > 0 ? (t - a.time) / span : 1.f;
  u = ApplyCurve(a.curve, u);
  for (int i = 0; i < N; ++i) out[i] = a.v[i] + (b.v[i] - a.v[i]) * u;
}

class SkeletonData {
 public:
  std::string name;
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;
  std::map<std::string, Skin> skins;  // includes "default"
  std::map<std::string, Animation> animations;

  int FindBone(const std::string& n) const;
  int FindSlot(const std::string& n) const;
  const Skin* FindSkin(const std::string& n) const;
  const Animation* FindAnimation(const std::string& n) const;
  const Skin& defaultSkin() const;
  std::vector<std::string> SkinNames() const;
  std::vector<std::string> AnimationNames() const;

  /// Parses a skeleton JSON text. On failure returns null and writes the reason to `error`.
  static std::shared_ptr<SkeletonData> FromJson(const std::string& text, const std::string& name,
                                                std::string* error = nullptr);
  static std::shared_ptr<SkeletonData> FromFile(const std::string& path, std::string* error = nullptr);
};

/// Loaded skeleton files by name (assets/anim/<name>.json), cached. Tests may register
/// data built in memory.
class SkeletonLibrary {
 public:
  /// The data named `name`, loading it on first use; null (and a log line) when missing.
  static std::shared_ptr<const SkeletonData> Get(const std::string& name);
  static void Register(const std::string& name, std::shared_ptr<const SkeletonData> data);
  static void Clear();
  /// Folder searched for files (default: anim/ in the assets folder, platform/core/AssetRoot.h).
  static void SetDirectory(const std::string& dir);
  static std::string Directory();
};

}  // namespace engine
