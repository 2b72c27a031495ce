/*
 * Ties component names to C++ types, calling the component registry directly for the platform
 * classes and going through registration functions for the other layers. RegisterAll is the entry
 * point: its first call does the work and later calls return at once. The platform group goes in
 * first, followed by foundation, gameplay, collect, mechanics and showcase.
 */
#include "app/Registration.h"

#include "app/Showcase.h"
#include "foundation/Register.h"
#include "gameplay/Register.h"
#include "gameplay/RegisterCollect.h"
#include "mechanics/Register.h"

#include "platform/anim/FrameAnimator.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/CameraCinematics.h"
#include "platform/camera/CameraShake.h"
#include "platform/camera/FollowCamera.h"
#include "platform/camera/ZoomTrigger.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiClipPlayer.h"

namespace app {

using engine::ComponentRegistry;

namespace {
// The string and the class are given separately and nothing here derives one from the other.
// Renaming a class therefore leaves its registered name as it was, while editing the string
// changes the name the type is registered under, and whatever looks it up by the old name has to
// change with it.
void RegisterPlatform() {
  using namespace engine;
  // physics
  ComponentRegistry::Register<Rigidbody2D>("Rigidbody2D");
  ComponentRegistry::Register<CircleCollider2D>("CircleCollider2D");
  ComponentRegistry::Register<BoxCollider2D>("BoxCollider2D");
  ComponentRegistry::Register<PolygonCollider2D>("PolygonCollider2D");
  ComponentRegistry::Register<EdgeCollider2D>("EdgeCollider2D");
  ComponentRegistry::Register<HingeJoint2D>("HingeJoint2D");
  // drawing
  ComponentRegistry::Register<Camera>("Camera");
  ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
  ComponentRegistry::Register<ShapeRenderer>("ShapeRenderer");
  ComponentRegistry::Register<LineRenderer>("LineRenderer");
  ComponentRegistry::Register<TextRenderer>("TextRenderer");
  ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
  // animation
  ComponentRegistry::Register<SkeletonAnimation>("SkeletonAnimation");
  ComponentRegistry::Register<FrameAnimator>("FrameAnimator");
  // camera package
  ComponentRegistry::Register<FollowCamera>("FollowCamera");
  ComponentRegistry::Register<ForwardFocus>("ForwardFocus");
  ComponentRegistry::Register<NumericBoundaries>("NumericBoundaries");
  ComponentRegistry::Register<ZoomTrigger>("ZoomTrigger");
  ComponentRegistry::Register<CameraShake>("CameraShake");
  ComponentRegistry::Register<CameraCinematics>("CameraCinematics");
  // audio
  ComponentRegistry::Register<AudioSource>("AudioSource");
  // UI
  ComponentRegistry::Register<Canvas>("Canvas");
  ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
  ComponentRegistry::Register<RectTransform>("RectTransform");
  ComponentRegistry::Register<RectMask2D>("RectMask2D");
  ComponentRegistry::Register<Image>("Image");
  ComponentRegistry::Register<Text>("Text");
  ComponentRegistry::Register<Button>("Button");
  ComponentRegistry::Register<Toggle>("Toggle");
  ComponentRegistry::Register<Slider>("Slider");
  ComponentRegistry::Register<ScrollRect>("ScrollRect");
  ComponentRegistry::Register<PageSnapper>("PageSnapper");
  ComponentRegistry::Register<UiClipPlayer>("UiClipPlayer");
}
}  // namespace

void RegisterAll() {
  // The flag is set before the registrations run, so a nested call made from inside one of them
  // would return instead of recursing. It is not cleared again, which limits the registrations to
  // one pass per process. It is a plain bool, so the first call must not overlap a call from
  // another thread.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterPlatform();
  // A further layer needs both its header included above and a call here; without the call,
  // RegisterAll leaves its components out.
  RegisterFoundationComponents();
  RegisterGameplayComponents();
  RegisterCollectComponents();
  RegisterMechanicsComponents();
  RegisterShowcaseComponents();
}

}  // namespace app
