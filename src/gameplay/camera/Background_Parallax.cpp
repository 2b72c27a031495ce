/*
 * Shifts the background layers by the camera's movement since the previous physics step. `Start`
 * takes the first reference position and `FixedUpdate` replaces it after moving the layers.
 */
#include "gameplay/camera/Background_Parallax.h"

#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"

using namespace engine;

void Background_Parallax::Visit(FieldVisitor& v) {
  v.Field("mainCam", mainCam);
  v.Field("backgrounds", backgrounds);
  v.Field("parallaxSize", parallaxSize);
  v.Field("smoothHorizontal", smoothHorizontal);
  v.Field("smoothVertical", smoothVertical);
  v.Field("xParallax", xParallax);
  v.Field("yParallax", yParallax);
}

Camera* Background_Parallax::camera() const { return mainCam ? mainCam.get() : Camera::main(); }

void Background_Parallax::Start() {
  if (Camera* cam = camera()) startCamPos = cam->transform().position();
  started_ = true;
}

void Background_Parallax::FixedUpdate() {
  Camera* cam = camera();
  if (!cam) return;
  // A physics step may come before `Start`; without a reference position the first shift would be
  // measured from the origin.
  if (!started_) Start();
  Vec3 now = cam->transform().position();
  float dt = engine().time().deltaTime;
  for (auto& layer : backgrounds) {
    Object* o = layer.get();
    if (!o) continue;
    Vec3 p = o->transform().position();
    // At z = -2 the factor is 2: a camera step of +1 sets the goal 2 units left, and with
    // smoothing 0.8 and dt 0.02 the layer covers 1.6% of that.
    float factor = -p.z;
    if (xParallax) {
      float goal = p.x + (startCamPos.x - now.x) * factor;
      p.x = Lerp(p.x, goal, Clamp01(smoothHorizontal * dt));
    }
    if (yParallax) {
      float goal = p.y + (startCamPos.y - now.y) * factor;
      p.y = Lerp(p.y, goal, Clamp01(smoothVertical * dt));
    }
    o->transform().SetPosition(p);
  }
  startCamPos = now;
}

TWINROLL_COMPONENT(Background_Parallax);
