/*
 * Gives the boss pieces small helpers that check for missing objects before acting, so callers can
 * chain them without tests of their own. Shakes and successful spawns also go into the session's
 * BossJournal.
 */
#include "bosses/BossCommon.h"

#include "gameplay/GameplayServices.h"
#include "platform/camera/CameraShake.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Prefabs.h"
#include "platform/tween/Tweens.h"

using namespace engine;

namespace bosses {

void Sound(const std::string& name) { gameplay::PlaySound(name); }

void Shake(const std::string& preset) {
  // Recorded before the engine and camera are looked up, so the journal shows requests that shook
  // nothing.
  BossJournal::Current().shakes.push_back(preset);
  if (!Engine::HasCurrent()) return;
  if (CameraShake* shake = Engine::Current().FindObjectOfType<CameraShake>()) shake->Shake(preset);
}

void VibrateOnce() { gameplay::VibrateOnce(); }

void SetActive(Object* o, bool on) {
  if (o) o->SetActive(on);
}

Object* Child(Object* o, size_t index) {
  if (!o) return nullptr;
  Transform* t = o->transform().GetChild(index);
  return t ? t->object() : nullptr;
}

Object* SpawnPrefab(const std::string& who, const std::string& prefab, Vec3 position, float rotation, Transform* parent) {
  if (prefab.empty()) return nullptr;
  if (!Engine::HasCurrent()) return nullptr;
  Engine& e = Engine::Current();
  // A parent decides the scene, since the active scene may be a different one.
  Scene* scene = parent ? parent->object()->scene() : e.scenes().activeScene();
  if (!scene) return nullptr;
  Object* o = Prefabs::Instantiate(e, prefab, *scene, parent, position.xy());
  if (!o) {
    Log::Warning(who + ": cannot make '" + prefab + "'");
    return nullptr;
  }
  o->transform().SetPosition(position);
  o->transform().SetRotation(rotation);
  char at[64];
  snprintf(at, sizeof at, "@%.2f,%.2f", position.x, position.y);
  BossJournal::Current().spawns.push_back(prefab + at);
  return o;
}

void PlayOnce(SkeletonAnimation* sa, const std::string& clip) {
  if (sa && sa->valid()) sa->SetAnimation(0, clip, false);
}

void Loop(SkeletonAnimation* sa, const std::string& clip) {
  if (sa && sa->valid()) sa->SetAnimation(0, clip, true);
}

std::string CurrentClip(SkeletonAnimation* sa) {
  if (!sa || !sa->valid()) return "";
  auto e = sa->GetCurrent(0);
  return e ? e->animationName() : "";
}

void HitFlash(SkeletonAnimation* sa, Color flash, float seconds) {
  if (!sa) return;
  Ref<SkeletonAnimation> ref(sa);
  // Ends an earlier flash that would otherwise keep writing the colour. Other tweens targeting
  // this object end as well.
  KillTweens(sa->object());
  sa->color = flash;
  // Fades from the flash to white, not to the colour held before: a green of 120 is about 188
  // halfway. The Ref covers a skeleton destroyed during the fade.
  TweenFloat(0, 1, seconds, [ref, flash](float t) {
    if (SkeletonAnimation* s = ref.get()) s->color = Color::Lerp(flash, Color::White(), t);
  }).SetTarget(sa->object());
}

void RevealPlayerChild5() {
  if (!Engine::HasCurrent()) return;
  Object* player = Engine::Current().Find("Player");
  if (!player) {
    Log::Warning("boss: no object named 'Player' whose child 5 holds the coins");
    return;
  }
  // The index counts from 0, so this is the sixth child, and reordering the children of "Player"
  // changes what appears.
  if (Object* c = Child(player, 5)) c->SetActive(true);
  else Log::Warning("boss: the object 'Player' has no child 5");
}

}  // namespace bosses
