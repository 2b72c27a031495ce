// The few foundation services the gameplay code calls (sounds, haptics, pages, scene
// loads, the iris transition, toasts), behind one door. Each call goes to the foundation
// manager when it is present in the loaded scenes and is also written to `Journal`, which
// tests and the simulator read to see what a level asked for.
#pragma once
#include <string>
#include <vector>

namespace gameplay {

struct Journal {
  static inline std::vector<std::string> sounds;
  static inline std::vector<std::string> pages;
  /// "index:<n>" or "name:<scene>".
  static inline std::vector<std::string> sceneLoads;
  static inline std::vector<std::string> toasts;
  /// Haptic type numbers (3 = Failure), -1 for a plain vibration.
  static inline std::vector<int> haptics;
  static void Clear() {
    sounds.clear();
    pages.clear();
    sceneLoads.clear();
    toasts.clear();
    haptics.clear();
  }
};

/// Plays a named sound once.
void PlaySound(const std::string& name);
/// Haptic feedback of a type (HapticType numbering; 3 = Failure), when vibration is on.
void Vibrate(int hapticType);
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
/// Short message.
void Toast(const std::string& text);
/// Build index of the active scene (-1 when none).
int ActiveBuildIndex();
/// Gives the foundation (iris, developer panel) its view of the level: character
/// movement, the death sequence, the carried level state and the theme.
void InstallFoundationHooks();

}  // namespace gameplay
