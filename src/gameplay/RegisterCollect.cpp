/*
 * Puts the camera, scenery, pickup, score and checkpoint classes into the component registry under
 * their class names. It is a plain list without branches or state of its own, and it takes effect
 * when the function is called, not when the header is included.
 */
#include "gameplay/RegisterCollect.h"

#include "gameplay/AddCoin.h"
#include "gameplay/AddItem.h"
#include "gameplay/BackgroundScroll.h"
#include "gameplay/Background_Parallax.h"
#include "gameplay/CameraController.h"
#include "gameplay/CameraManager.h"
#include "gameplay/CanvasFollowDevice.h"
#include "gameplay/CheckPoint.h"
#include "gameplay/CinematicsTrigger.h"
#include "gameplay/CoinEffect.h"
#include "gameplay/CoinPickup.h"
#include "gameplay/DesBonusEffActiveStep.h"
#include "gameplay/DisableCameraRoom.h"
#include "gameplay/GroupCoin.h"
#include "gameplay/ScoreManager.h"
#include "platform/data/ComponentRegistry.h"

using engine::ComponentRegistry;

// Installs no foundation hooks, unlike `RegisterGameplayComponents`, so calling this one does not
// replace calling that one. A type added here needs its header above, because the template is
// instantiated with the class itself.
void RegisterCollectComponents() {
  ComponentRegistry::Register<CameraController>("CameraController");
  ComponentRegistry::Register<CinematicsTrigger>("CinematicsTrigger");
  ComponentRegistry::Register<DisableCameraRoom>("DisableCameraRoom");
  ComponentRegistry::Register<Background_Parallax>("Background_Parallax");
  ComponentRegistry::Register<BackgroundScroll>("BackgroundScroll");
  ComponentRegistry::Register<CameraManager>("CameraManager");
  ComponentRegistry::Register<CanvasFollowDevice>("CanvasFollowDevice");
  ComponentRegistry::Register<CoinPickup>("CoinPickup");
  ComponentRegistry::Register<GroupCoin>("GroupCoin");
  ComponentRegistry::Register<DesBonusEffActiveStep>("DesBonusEffActiveStep");
  ComponentRegistry::Register<CoinEffect>("CoinEffect");
  ComponentRegistry::Register<AddCoin>("AddCoin");
  ComponentRegistry::Register<AddItem>("AddItem");
  ComponentRegistry::Register<ScoreManager>("ScoreManager");
  ComponentRegistry::Register<CheckPoint>("CheckPoint");
}
