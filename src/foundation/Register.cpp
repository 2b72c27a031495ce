/*
 * Registers the foundation's component classes with the engine's ComponentRegistry, each under a
 * fixed type name. The registrations are explicit calls gathered in one function, and each needs
 * the full definition of its class, which is why the headers of all these components are included
 * here.
 */
#include "foundation/Register.h"

#include "foundation/AudioManager.h"
#include "foundation/AudioWidgets.h"
#include "foundation/GameConfiguration.h"
#include "foundation/GameData.h"
#include "foundation/MaskTransitionMgr.h"
#include "foundation/MixerAudioManager.h"
#include "foundation/MyTransitionMask.h"
#include "foundation/PersistAcrossScenes.h"
#include "foundation/PoolingManager.h"
#include "foundation/SceneComponents.h"
#include "foundation/SceneFader.h"
#include "foundation/SceneLoadManager.h"
#include "foundation/SplashController.h"
#include "foundation/ToastMgr.h"
#include "foundation/UIManager.h"
#include "foundation/UIPanel.h"
#include "foundation/VibrationManager.h"
#include "platform/data/ComponentRegistry.h"

using engine::ComponentRegistry;

// A new foundation component is added here together with its header. The string is the name by
// which the registry knows the class, so it is chosen apart from the C++ name and does not follow
// when the class is renamed.
void RegisterFoundationComponents() {
  // save data and singletons
  ComponentRegistry::Register<GameData>("GameData");
  // The type name leaves out the namespace, here AFramework and GameTool further down. Two classes
  // with the same name in different namespaces would therefore need different strings.
  ComponentRegistry::Register<AFramework::PersistAcrossScenes>("PersistAcrossScenes");
  // audio and haptics
  ComponentRegistry::Register<GameTool::AudioManager>("AudioManager");
  ComponentRegistry::Register<GameTool::MixerAudioManager>("MixerAudioManager");
  ComponentRegistry::Register<VibrationManager>("VibrationManager");
  ComponentRegistry::Register<GameTool::ButtonSound>("ButtonSound");
  ComponentRegistry::Register<GameTool::SettingPopup>("SettingPopup");
  ComponentRegistry::Register<GameTool::SliderAudio>("SliderAudio");
  ComponentRegistry::Register<GameTool::ChangeSoundByTheme>("ChangeSoundByTheme");
  ComponentRegistry::Register<GameTool::SoundButton>("SoundButton");
  ComponentRegistry::Register<GameTool::SoundSlider>("SoundSlider");
  ComponentRegistry::Register<GameTool::MusicButton>("MusicButton");
  ComponentRegistry::Register<GameTool::MusicSlider>("MusicSlider");
  // scenes, pages and transitions
  ComponentRegistry::Register<GameConfiguration>("GameConfiguration");
  ComponentRegistry::Register<GameTool::SceneLoadManager>("SceneLoadManager");
  ComponentRegistry::Register<GameTool::UIManager>("UIManager");
  ComponentRegistry::Register<GameTool::UIPanel>("UIPanel");
  ComponentRegistry::Register<ToastMgr>("ToastMgr");
  ComponentRegistry::Register<MyTransitionMask>("MyTransitionMask");
  // The transition needs both parts: MyTransitionMask controls the sequence, and the IrisMask on
  // its mask object does the drawing.
  ComponentRegistry::Register<IrisMask>("IrisMask");
  ComponentRegistry::Register<SceneFader>("SceneFader");
  ComponentRegistry::Register<MaskTransitionMgr>("MaskTransitionMgr");
  ComponentRegistry::Register<SplashController>("SplashController");
  ComponentRegistry::Register<LoadingScene>("LoadingScene");
  ComponentRegistry::Register<LoadingPanel>("LoadingPanel");
  ComponentRegistry::Register<IntroController>("IntroController");
  ComponentRegistry::Register<NextSceneLoader>("NextSceneLoader");
  ComponentRegistry::Register<LevelLoader>("LevelLoader");
  ComponentRegistry::Register<MenuLoader>("MenuLoader");
  ComponentRegistry::Register<LoadingScreen>("LoadingScreen");
  ComponentRegistry::Register<QuitButton>("QuitButton");
  ComponentRegistry::Register<FirstRunMarker>("FirstRunMarker");
  ComponentRegistry::Register<CanvasOverrideSetup>("CanvasOverrideSetup");
  ComponentRegistry::Register<Cheat>("Cheat");
  ComponentRegistry::Register<ShowPageButton>("ShowPageButton");
  ComponentRegistry::Register<LoadSavedLevelButton>("LoadSavedLevelButton");
  // object pool
  ComponentRegistry::Register<PoolingManager>("PoolingManager");
  ComponentRegistry::Register<DestroyObjectOverTime>("DestroyObjectOverTime");
  // Here the string differs from the class name. It has to match what DestroyAfterTime::TypeName()
  // returns, so the two must be changed together, and objects saved with "Destroy" depend on both.
  ComponentRegistry::Register<DestroyAfterTime>("Destroy");
  ComponentRegistry::Register<DestroyFinishedParticles>("DestroyFinishedParticles");
}
