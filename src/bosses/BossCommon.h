// What every boss fight shares: the small calls the movement components, health managers
// and attack pieces make (sounds, camera shakes, effects spawned from prefabs, clips), and
// the fight journal that tests and the simulator read.
//
// Effect and attack templates are prefab names (assets/prefabs/<name>.json), as the level
// controller's death bursts are. Every call here tolerates missing objects: a level without
// a camera shake or a prefab that does not load gives a log line and the fight goes on.
#pragma once
#include <string>
#include <vector>

#include "foundation/GameSession.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bosses {

/// What the boss fights did, in order (kept in the engine's session).
struct BossJournal {
  /// Camera shake presets asked for.
  std::vector<std::string> shakes;
  /// Prefab names spawned by boss pieces ("name@x,y").
  std::vector<std::string> spawns;
  /// Falling-spike groups let go, by name, one entry per drop (a group picked twice while
  /// it falls is listed twice).
  std::vector<std::string> drops;
  /// Small enemies called in by the spawner.
  int enemiesSpawned = 0;
  /// Bosses whose death show finished.
  std::vector<std::string> defeated;

  static BossJournal& Current() { return AFramework::GameSession::Current().Part<BossJournal>(); }
};

/// Plays a named sound once (through the gameplay services, so it is journaled).
void Sound(const std::string& name);
/// Shakes the level camera with a named preset.
void Shake(const std::string& preset);
/// One plain vibration when vibration is on.
void VibrateOnce();

/// Shows or hides an object (no-op for null).
void SetActive(engine::Object* o, bool on);
inline void SetActive(const engine::Ref<engine::Object>& o, bool on) { SetActive(o.get(), on); }
/// Child `index` of `o`, or null.
engine::Object* Child(engine::Object* o, size_t index);

/// Instantiates a prefab at a world position in the active scene, under `parent` when given.
/// Null (and a log line naming `who`) when the prefab cannot be made.
engine::Object* SpawnPrefab(const std::string& who, const std::string& prefab, engine::Vec3 position,
                            float rotation = 0, engine::Transform* parent = nullptr);

/// Plays `clip` once / looped on track 0 (no-op without a skeleton or with an unknown clip,
/// which the animation state logs).
void PlayOnce(engine::SkeletonAnimation* sa, const std::string& clip);
void Loop(engine::SkeletonAnimation* sa, const std::string& clip);
/// Name of the clip playing on track 0 ("" when none).
std::string CurrentClip(engine::SkeletonAnimation* sa);

/// A short tint on the boss's skeleton (a hit flash): to `flash` and back over `seconds`.
void HitFlash(engine::SkeletonAnimation* sa, engine::Color flash = engine::Color::Rgb(255, 120, 120), float seconds = 0.35f);

/// Reveals the child with index 5 of the scene object named "Player" (the coin pile the
/// boss levels keep under it).
void RevealPlayerChild5();

}  // namespace bosses
