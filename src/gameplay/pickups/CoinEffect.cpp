#include "gameplay/pickups/CoinEffect.h"

#include "gameplay/GameplayServices.h"
#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/data/ComponentRegistry.h"

using namespace engine;

void CoinEffect::Visit(FieldVisitor& v) {
  v.Field("time", time);
  v.Field("target", target);
}

// A pooled effect is enabled again for every flight: each enable is a first frame.
void CoinEffect::OnEnable() { pending_ = true; }

void CoinEffect::Launch() {
  Object* t = target.get();
  if (!t) return;
  Vec3 goal = t->transform().position();
  Log::Info("(" + std::to_string(goal.x) + ", " + std::to_string(goal.y) + ", " + std::to_string(goal.z) + ")");
  Ref<Object> self(object());
  DOMove(transform(), Vec3(goal.x, goal.y, 0), time).OnComplete([self] {
    // Reaching the target recycles the coin wherever the counter is placed.
    if (Object* o = self.get()) gameplay::DisablePooled(o, 0);
  });
  gameplay::PlaySound("star");
}

void CoinEffect::Update() {
  if (pending_) {
    pending_ = false;
    Launch();
  }
  Vec3 p = transform().position();
  if (p.x == kCounterX && p.y == kCounterY && p.z == 0) gameplay::DisablePooled(object(), 0);
}

TWINROLL_COMPONENT(CoinEffect);
