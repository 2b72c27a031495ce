/*
 * Ties the class names of the gameplay layer, as strings, to their C++ types in the component
 * registry, so that the registry can find a type by its name. The work is one straight run: the
 * foundation hooks are installed, then the types are registered one by one. Including the header
 * registers nothing; the function has to be called.
 */
#include "gameplay/Register.h"

#include "gameplay/Controls.h"
#include "gameplay/Diagnostics.h"
#include "gameplay/GameplayServices.h"
#include "gameplay/HealthManager.h"
#include "gameplay/LevelManager.h"
#include "gameplay/LevelPageButton.h"
#include "gameplay/ModifyPlayerRigidbody.h"
#include "gameplay/PlayerAnimationController.h"
#include "gameplay/PlayerController.h"
#include "gameplay/SetupLevel.h"
#include "gameplay/ThemeComponents.h"
#include "gameplay/UIController.h"
#include "gameplay/changeImage.h"
#include "platform/data/ComponentRegistry.h"

using engine::ComponentRegistry;

// Every string here equals the name of its class, so renaming a class without its string would
// leave the two out of step. `Register` is a template on the component type, which is why the
// headers of the listed classes are included above.
void RegisterGameplayComponents() {
  // Comes first, so the hooks are already in place when the registry learns the first type of this
  // list.
  gameplay::InstallFoundationHooks();
  ComponentRegistry::Register<LevelManager>("LevelManager");
  ComponentRegistry::Register<SetupLevel>("SetupLevel");
  ComponentRegistry::Register<PlayerController>("PlayerController");
  ComponentRegistry::Register<HealthManager>("HealthManager");
  ComponentRegistry::Register<PlayerAnimationController>("PlayerAnimationController");
  ComponentRegistry::Register<ModifyPlayerRigidbody>("ModifyPlayerRigidbody");
  ComponentRegistry::Register<DebugPlayer>("DebugPlayer");
  ComponentRegistry::Register<PlayerControl>("PlayerControl");
  ComponentRegistry::Register<ReloadSceneKey>("ReloadSceneKey");
  ComponentRegistry::Register<ChangeSpriteByTheme>("ChangeSpriteByTheme");
  ComponentRegistry::Register<SetSpriteArrowDirection>("SetSpriteArrowDirection");
  ComponentRegistry::Register<TimeLevel>("TimeLevel");
  ComponentRegistry::Register<changeImage>("changeImage");
  ComponentRegistry::Register<OnScreenButton>("OnScreenButton");
  ComponentRegistry::Register<OnScreenPad>("OnScreenPad");
  ComponentRegistry::Register<Controlinking>("Controlinking");
  ComponentRegistry::Register<SwapButton>("SwapButton");
  ComponentRegistry::Register<SingleJoystick>("SingleJoystick");
  ComponentRegistry::Register<InputSelectVertical>("InputSelectVertical");
  ComponentRegistry::Register<AndroidBackButton>("AndroidBackButton");
  ComponentRegistry::Register<PressHandler>("PressHandler");
  ComponentRegistry::Register<UIController>("UIController");
  ComponentRegistry::Register<UIControllerButton>("UIControllerButton");
  ComponentRegistry::Register<LevelPageButton>("LevelPageButton");
}
