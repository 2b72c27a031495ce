/*
 * Releases the planks in list order on a clock and lets contacts produce the landing effects. The
 * two classes meet in isStoneFall: Collapse sets it on the bridge shortly after a release, and
 * FallWithEffect ignores contacts until then, so planks touching things while the bridge still
 * stands make no noise.
 */
#include "mechanics/props/Bridge.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Rigidbody2D.h"

using namespace engine;

void Bridge::Visit(FieldVisitor& v) {
  v.Field("bridgeObject", bridgeObject);
  v.Field("time", time);
  v.Field("isExampt", isExampt);
  v.Field("isVisible", isVisible);
  v.Field("isStoneFall", isStoneFall);
}

void Bridge::OnTriggerEnter2D(Collider2D* other) {
  if (!mech::HasTag(other, "Player") && !mech::HasTag(other, "Rocks")) return;
  isExampt = true;
  StartSequence(Collapse());
}

Sequence Bridge::Collapse() {
  // The waits are counted from the entry, so frame rounding does not add up plank by plank.
  double at = engine().time().time;
  auto until = [this](double t) { return Until([this, t] { return engine().time().time >= t - 1e-6; }); };
  for (size_t i = 0; i < bridgeObject.size(); ++i) {
    // With time 1 and a mark of 0.2 each round adds 1.2 s, so the planks let go 1.0, 2.2 and 3.4 s
    // after the entry. An empty entry still takes its full turn.
    at += time;
    co_await until(at);
    if (Object* plank = bridgeObject[i].get())
      if (auto* rb = plank->GetComponent<Rigidbody2D>()) rb->SetBodyType(RigidbodyType2D::Dynamic);
    at += kFallMark;
    co_await until(at);
    isStoneFall = true;
  }
}

void FallWithEffect::Visit(FieldVisitor& v) {
  v.Field("bridge", bridge);
  v.Field("effect", effect);
  v.Field("audioName", audioName);
  v.Field("shakePro", shakePro);
}

void FallWithEffect::OnCollisionEnter2D(const Collision2D& c) {
  if (!c.collider || c.collider->object()->layer() != 12 || !bridge || !bridge->isStoneFall) return;
  mech::Shot(audioName);
  if (ParticleSystem* fx = effect.get()) {
    fx->object()->SetActive(true);
    fx->Play();
  }
  if (shakePro) mech::Shake(shakePro.get(), "SmallExplosion");
}

TWINROLL_COMPONENT(Bridge);
TWINROLL_COMPONENT(FallWithEffect);
