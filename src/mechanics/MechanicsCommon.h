// What the buttons, movers and props share: the level's material sounds, the sound
// settings, the selected character, the move controls, tag tests, constant-speed moves
// and the level-data events (calls that a level file wires from one object to another).
//
// Every reach into the level controller, the saved record and the sound player goes
// through here, so the mechanism classes stay small.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "gameplay/character/TypePlayer.h"
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"

namespace engine {
class CameraCinematics;
class CameraShake;
class Collider2D;
}  // namespace engine
class PlayerController;

namespace mech {

/// Plays a named sound once.
void Shot(const std::string& name);
/// True on the Factory and Magma maps (metal sounds), false on Jungle and Ice (wood).
bool MetalMap();
/// The sound of the map: `metal` on Factory/Magma, `wood` on Jungle/Ice.
inline const char* ByMap(const char* metal, const char* wood) { return MetalMap() ? metal : wood; }
inline const char* ButtonSound() { return ByMap("metalButton", "woodButton"); }
inline const char* PlatformUpSound() { return ByMap("metalPlatformUp", "woodPlatformUp"); }
inline const char* PlatformDownSound() { return ByMap("metalPlatformDown", "woodPlatformDown"); }

/// The saved sound-effects setting (true without a saved record).
bool SoundFX();
/// The saved mute-all setting (false without a saved record).
bool MuteAll();

/// The character under control (Blue when there is no level controller).
TypePlayer SelectedType();
/// The character controller on `o` (or its body's object), or null.
PlayerController* PlayerOf(engine::Object* o);
/// True when `pc` is the character under control.
bool IsSelected(const PlayerController* pc);
/// The two characters of the level controller (either may be null).
PlayerController* Red();
PlayerController* Blue();

/// The move controls: right-arrow key, the on-screen axis "Horizontal" or the raw axis
/// "axisName" above 0 (left: below 0).
bool RightHeld();
bool LeftHeld();

/// Tag tests on a collider's object.
bool HasTag(const engine::Collider2D* c, const char* tag);
/// "Player", "Rocks" or "Box": what presses most buttons.
bool IsPresser(const engine::Collider2D* c);

/// Moves `t` (world position, z kept) towards `to` by at most `maxDelta`.
void MoveTowards(engine::Transform& t, engine::Vec2 to, float maxDelta);
/// True when the object's rotation, as a unit quaternion about z, has a z above 0
/// (tipped counter-clockwise, angle in (0, 180)).
bool Tipped(const engine::Transform& t);
/// The signed z of that quaternion: sin(angle / 2) with the angle in (-180, 180].
float QuatZ(const engine::Transform& t);

/// Plays a camera fly-over (nothing when `c` is null).
void PlayCinematic(engine::CameraCinematics* c);
/// Shakes with a named preset (nothing when `s` is null).
void Shake(engine::CameraShake* s, const std::string& preset);
/// The camera's shake component of the loaded scenes, or null.
engine::CameraShake* SceneShake();

/// One call of a level-data event: a method name run on an object. The object's
/// components that implement LevelEventTarget are asked in order; "SetActive(true)" and
/// "SetActive(false)" switch the object itself.
struct LevelCall {
  engine::Ref<engine::Object> target;
  std::string method;
  void Visit(engine::FieldVisitor& v) {
    v.Field("target", target);
    v.Field("method", method);
  }
};

/// Implemented by components that level-data events may call.
class LevelEventTarget {
 public:
  virtual ~LevelEventTarget() = default;
  /// Runs `method`; false when the component has no method of that name.
  virtual bool CallLevelMethod(const std::string& method) = 0;
};

/// A level-data event: the calls written in the level file plus listeners added in code.
struct LevelEvent {
  std::vector<LevelCall> calls;
  std::vector<std::function<void()>> listeners;
  /// Runs the calls in order, then the listeners. A call nobody answers is logged.
  void Invoke(const engine::Component* owner, const char* eventName) const;
  void AddListener(std::function<void()> f) { listeners.push_back(std::move(f)); }
};

/// Lists an event's calls under `name` (records of "target" and "method").
inline void VisitEvent(engine::FieldVisitor& v, const char* name, LevelEvent& e) { v.Records(name, e.calls); }

/// A list of subscribers run in subscription order (the button and lever callbacks).
template <class... A>
class CallbackList {
 public:
  using Fn = std::function<void(A...)>;
  /// Adds a subscriber under a key; `Remove(key)` takes the first one with that key away.
  void Add(const void* key, Fn f) { subs_.push_back({key, std::move(f)}); }
  void Remove(const void* key) {
    for (auto it = subs_.begin(); it != subs_.end(); ++it)
      if (it->key == key) {
        subs_.erase(it);
        return;
      }
  }
  bool empty() const { return subs_.empty(); }
  size_t size() const { return subs_.size(); }
  void operator()(A... a) const {
    auto copy = subs_;  // a subscriber may add or remove subscribers
    for (auto& s : copy) s.fn(a...);
  }

 private:
  struct Sub {
    const void* key;
    Fn fn;
  };
  std::vector<Sub> subs_;
};

}  // namespace mech
