// The foundation services that the camera, pickup and door code calls: sounds
// (AudioManager.Shot), haptics (VibrationManager.Vibrate), the object pool
// (PoolingManager) and the closing iris (MyTransitionMask.ZoomInInGame). Each call is
// written to `CollectJournal` (which tests and the simulator read), then goes to a hook
// when one is installed, else to the foundation manager found in the loaded scenes,
// else to a small fallback (the iris runs its action after kFallbackIrisSeconds).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {
class Object;
}

namespace collect {

/// Haptic feedback types, numbered as the vibration manager numbers them.
enum class HapticType : int {
  Selection = 0, Success = 1, Warning = 2, Failure = 3, LightImpact = 4,
  MediumImpact = 5, HeavyImpact = 6, RigidImpact = 7, SoftImpact = 8, None = 9,
};

/// Kinds of pooled objects, numbered as the object pool numbers them.
enum class PoolKind : int {
  None = 0, EffPickCoin = 1, EffCoinFly = 2, SpikeFall = 3, IceDestroyFx = 4, BulletJungle = 5,
  BulletFactory = 6, BulletFire = 7, BulletIce = 8, FxDestroyBulletJungle = 9,
  FxDestroyBulletFactory = 10, FxDestroyBulletLava = 11, FxDestroyBulletIce = 12,
};

struct CollectJournal {
  static inline std::vector<std::string> sounds;
  static inline std::vector<int> haptics;
  /// "<kind>@x,y" for every pooled object taken.
  static inline std::vector<std::string> pooled;
  /// Centres of the closing irises requested.
  static inline std::vector<engine::Vec2> irises;
  static void Clear() {
    sounds.clear();
    haptics.clear();
    pooled.clear();
    irises.clear();
  }
};

/// Hooks the foundation managers install (all optional).
struct CollectHooks {
  /// The audio manager's one-shot player.
  static inline std::function<void(const std::string&)> Shot;
  /// The vibration manager.
  static inline std::function<void(int)> Vibrate;
  /// The pool: take an active object of a kind placed at a position.
  static inline std::function<engine::Object*(int kind, engine::Vec3 position)> GetObject;
  /// The pool: deactivate (return) an object after some seconds.
  static inline std::function<void(engine::Object*, float)> DisableObject;
  /// The transition mask's in-game closing iris; `action` runs once it has closed.
  static inline std::function<void(float, float, std::function<void()>)> ZoomInInGame;
};

/// Seconds the built-in closing iris takes before it runs its action.
inline constexpr float kFallbackIrisSeconds = 1.0f;

/// Plays a named sound once.
void Shot(const std::string& name);
/// Haptic feedback (nothing when the saved vibration setting is off).
void Vibrate(HapticType type);
/// Takes a pooled object placed at `position` (may be null when no pool runs).
engine::Object* GetPooled(PoolKind kind, engine::Vec3 position);
/// Returns a pooled object after `delay` seconds.
void DisablePooled(engine::Object* obj, float delay);
/// Closes the iris on (x, y) and then runs `action`.
void ZoomInInGame(float x, float y, std::function<void()> action);
/// "EffPickCoin", ...
const char* PoolKindName(PoolKind kind);

}  // namespace collect
