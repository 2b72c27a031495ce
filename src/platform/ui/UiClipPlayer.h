// Hand-played UI animation clips on real time, so menus move while the game speed is 0.
//
// A clip is a set of tracks, each keyframing one property of the player's object or of a
// child found by path: anchoredPosition, scale or alpha (alpha drives a CanvasGroup,
// added when missing). Values are interpolated linearly between keys (smoothly with
// `smooth` keys) and hold before the first and after the last key.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/EnumNames.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

enum class UiClipProperty { AnchoredPosition = 0, Scale = 1, Alpha = 2 };
TWINROLL_ENUM_NAMES(UiClipProperty, AnchoredPosition, Scale, Alpha)

struct UiKey {
  float time = 0;
  Vec2 value;  // alpha uses x
  /// Ease in and out from this key to the next.
  bool smooth = false;
  void Visit(FieldVisitor& v);
};

struct UiTrack {
  /// Child path below the player's object ("" = the object itself).
  std::string path;
  UiClipProperty property = UiClipProperty::AnchoredPosition;
  std::vector<UiKey> keys;
  void Visit(FieldVisitor& v);
  Vec2 Evaluate(float t) const;
};

struct UIAnimationClip {
  std::string name;
  /// Seconds; 0 = the time of the last key.
  float length = 0;
  std::vector<UiTrack> tracks;
  void Visit(FieldVisitor& v);
  float Duration() const;
  /// Convenience for building clips in code.
  UIAnimationClip& Key(UiClipProperty p, float time, Vec2 value, const std::string& path = {}, bool smooth = false);
  UIAnimationClip& Alpha(float time, float a, const std::string& path = {}) { return Key(UiClipProperty::Alpha, time, {a, 0}, path); }
};

class UiClipPlayer : public Component {
 public:
  TR_COMPONENT(UiClipPlayer)
  std::vector<UIAnimationClip> clips;
  /// Called with the clip's name when a clip plays to its end.
  std::vector<std::function<void(const std::string&)>> onComplete;

  void Visit(FieldVisitor& v) override;
  void Update() override;

  void AddClip(UIAnimationClip c);
  const UIAnimationClip* FindClip(const std::string& name) const;
  bool HasClip(const std::string& name) const { return FindClip(name) != nullptr; }
  /// Starts a clip from time 0 (false when unknown). Replaces the playing clip.
  bool Play(const std::string& name);
  /// Places a clip at time t without playing.
  bool Sample(const std::string& name, float t);
  /// Jumps to the end of a clip (applies its last values, no callback).
  bool PlaceAtEnd(const std::string& name);
  void Stop() { playing_.clear(); }
  /// Advances the playing clip by `dt` real seconds (Update does it with the frame time).
  void Advance(float dt);

  bool isPlaying() const { return !playing_.empty(); }
  const std::string& currentClip() const { return playing_; }
  float time() const { return time_; }

 private:
  void Apply(const UIAnimationClip& c, float t);
  std::string playing_;
  float time_ = 0;
  int64_t startedFrame_ = -1;
};

}  // namespace engine
