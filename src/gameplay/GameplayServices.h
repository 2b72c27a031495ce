// The game's one door to the foundation services that the gameplay and mechanics code
// calls: sounds, haptics, pages, scene loads, the object pool, the iris transition and
// toasts. Each call is written to the engine's `Journal` (gameplay/GameplaySession.h), which
// tests and the simulator read to see what a level asked for, and goes to the foundation
// manager found in the loaded scenes, else to a small fallback (the closing iris runs its
// action after kFallbackIrisSeconds; a toast becomes a log line).
#pragma once
#include <functional>
#include <string>

#include "foundation/HapticType.h"
#include "foundation/PoolKind.h"
#include "gameplay/GameplaySession.h"
#include "platform/core/Math.h"

namespace engine {
class Object;
}

namespace gameplay {

/// Seconds the built-in closing iris takes before it runs its action.
inline constexpr float kFallbackIrisSeconds = 1.0f;

/// Plays a named sound once.
void PlaySound(const std::string& name);
/// Haptic feedback of a type, when vibration is on.
void Vibrate(HapticType type);
/// One plain vibration of the device, when vibration is on.
void VibrateOnce();
/// Shows a page of the scene's page switcher.
void ShowPage(const std::string& page);
/// Returns the page switcher to its default page.
void ShowDefaultPage();
/// Loads the level scene of the saved CurrentLevel (build index CurrentLevel + 1).
void LoadSceneGamePlay();
/// Loads a scene by name through the loading scene.
void LoadSceneByName(const std::string& name);
/// Loads a scene by build index.
void LoadSceneByIndex(int index);
/// Reloads the active scene.
void ReloadCurrentScene();
/// Opens the level with the iris centred on (x, y).
void OpenIris(float x, float y);
/// Closes the iris on (x, y) and then runs `action`.
void ZoomInInGame(float x, float y, std::function<void()> action);
/// Takes a pooled object placed at `position` (may be null when no pool runs).
engine::Object* GetPooled(PoolKind kind, engine::Vec3 position);
/// Returns a pooled object after `delay` seconds.
void DisablePooled(engine::Object* obj, float delay);
/// Short message.
void Toast(const std::string& text);
/// Build index of the active scene (-1 when none).
int ActiveBuildIndex();

}  // namespace gameplay
