/*
 * Lookups and small actions that keep no state of their own. Settings, characters and input are
 * fetched anew on each call and fall back to a fixed answer when their owner is absent, so a scene
 * without a level controller or saved record still gets a result. LevelEvent::Invoke has the
 * longest path: the wired calls run first, in list order, then the listeners added in code.
 */
#include "mechanics/MechanicsCommon.h"

#include <cmath>

#include "foundation/GameData.h"
#include "gameplay/GameplayServices.h"
#include "gameplay/character/PlayerController.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/level/SetupLevel.h"
#include "platform/camera/CameraCinematics.h"
#include "platform/camera/CameraShake.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

using namespace engine;

namespace mech {

void Shot(const std::string& name) { gameplay::PlaySound(name); }

bool MetalMap() { return IsMetalTheme(SetupLevel::CurrentTypeMap()); }

bool SoundFX() {
  GameData* gd = GameData::I();
  return gd ? gd->SoundFX() : true;
}

bool MuteAll() {
  GameData* gd = GameData::I();
  return gd ? gd->MuteAll() : false;
}

TypePlayer SelectedType() {
  LevelManager* lm = LevelManager::Find();
  return lm ? lm->typePlayerSelect : TypePlayer::Blue;
}

PlayerController* PlayerOf(Object* o) {
  if (!o) return nullptr;
  if (auto* pc = o->GetComponent<PlayerController>()) return pc;
  return o->GetComponentInParent<PlayerController>();
}

bool IsSelected(const PlayerController* pc) { return pc && pc->typePlayer == SelectedType(); }

PlayerController* Red() {
  LevelManager* lm = LevelManager::Find();
  return lm ? lm->GetPlayerRed() : nullptr;
}

PlayerController* Blue() {
  LevelManager* lm = LevelManager::Find();
  return lm ? lm->GetPlayerBlue() : nullptr;
}

// One of the three sources is enough, so opposite inputs from two sources make RightHeld and
// LeftHeld true together.
bool RightHeld() {
  if (!Engine::HasCurrent()) return false;
  auto& in = Engine::Current().Module<Input>();
  return in.GetKey("right") || in.GetAxisRaw("Horizontal") > 0 || in.GetAxisRaw("axisName") > 0;
}

bool LeftHeld() {
  if (!Engine::HasCurrent()) return false;
  auto& in = Engine::Current().Module<Input>();
  return in.GetKey("left") || in.GetAxisRaw("Horizontal") < 0 || in.GetAxisRaw("axisName") < 0;
}

bool HasTag(const Collider2D* c, const char* tag) { return c && c->object() && c->object()->CompareTag(tag); }

bool IsPresser(const Collider2D* c) { return HasTag(c, "Player") || HasTag(c, "Rocks") || HasTag(c, "Box"); }

void MoveTowards(Transform& t, Vec2 to, float maxDelta) {
  Vec3 p = t.position();
  Vec2 n = Vec2::MoveTowards(p.xy(), to, maxDelta);
  // Writes the transform only when the point changes, so an object already at its target is left
  // untouched.
  if (n != p.xy()) t.SetPosition(Vec3(n, p.z));
}

// The angle is first folded into (-180, 180], because the half-angle sine changes sign over a full
// turn: 350 becomes -10 and gives about -0.09, whereas sin(175) would give +0.09 and read as
// tipped.
float QuatZ(const Transform& t) {
  float deg = std::fmod(t.rotation(), 360.f);
  if (deg > 180) deg -= 360;
  if (deg <= -180) deg += 360;
  return std::sin(deg * kDeg2Rad * 0.5f);
}

bool Tipped(const Transform& t) { return QuatZ(t) > 0; }

void PlayCinematic(CameraCinematics* c) {
  if (c) c->Play();
}

void Shake(CameraShake* s, const std::string& preset) {
  if (s) s->Shake(preset);
}

CameraShake* SceneShake() {
  return Engine::HasCurrent() ? Engine::Current().FindObjectOfType<CameraShake>() : nullptr;
}

void LevelEvent::Invoke(const Component* owner, const char* eventName) const {
  for (const LevelCall& call : calls) {
    Object* o = call.target.get();
    if (!o) continue;
    bool done = false;
    if (call.method == "SetActive(true)" || call.method == "SetActive(false)") {
      o->SetActive(call.method == "SetActive(true)");
      done = true;
    }
    // Components are asked only until one answers true, and removed ones are skipped. A SetActive
    // call has already set done, so it reaches none of them.
    for (auto& c : o->components()) {
      if (done) break;
      if (auto* t = dynamic_cast<LevelEventTarget*>(c.get()); t && !c->removed()) done = t->CallLevelMethod(call.method);
    }
    if (!done)
      Log::Warning(std::string("level event ") + eventName + " of '" + (owner ? owner->object()->Path() : "?") +
                   "': '" + o->Path() + "' has no method '" + call.method + "'");
  }
  // Runs a copy, so a listener that adds another does not disturb this loop; the new one waits for
  // the next Invoke.
  auto copy = listeners;
  for (auto& f : copy)
    if (f) f();
}

}  // namespace mech
