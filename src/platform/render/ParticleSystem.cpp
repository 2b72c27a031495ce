/*
 * Simulates short-lived 2D particles and turns them into draw commands. Play opens an emission
 * cycle; each Simulate step ages, moves and drops the live particles, then adds new ones from due
 * bursts and the steady rate, so a newborn first moves in the next step. Both sources go through
 * Emit, which enforces the particle limit. In Local space positions stay relative to the object
 * and its matrix is applied when drawing; in World space it is applied once, at birth.
 */
#include "platform/render/ParticleSystem.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/ComponentRegistry.h"

namespace engine {

void ParticleSystem::Visit(FieldVisitor& v) {
  v.Field("duration", duration);
  v.Field("looping", looping);
  v.Field("playOnAwake", playOnAwake);
  v.Field("maxParticles", maxParticles);
  v.Field("startLifetime", startLifetime);
  v.Field("startSpeed", startSpeed);
  v.Field("startSize", startSize);
  v.Field("startColor", startColor);
  v.Field("startColor2", startColor2);
  v.Field("gravityModifier", gravityModifier);
  v.Field("drag", drag);
  v.Enum("simulationSpace", simulationSpace);
  v.Field("rateOverTime", rateOverTime);
  v.Records("bursts", bursts);
  v.Enum("shapeType", shapeType);
  v.Field("shapeRadius", shapeRadius);
  v.Field("coneAngle", coneAngle);
  v.Field("colorOverLifetime", colorOverLifetime);
  v.Field("endColor", endColor);
  v.Field("endSizeMultiplier", endSizeMultiplier);
  v.Field("sprite", sprite);
  VisitSorting(v);
}

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
  // Pooled effects are switched off and on again: play them from the start.
  if (playOnAwake && started()) {
    Clear();
    Play();
  }
}

void ParticleSystem::Play() {
  // A call while already emitting changes nothing: the cycle runs on from where it is.
  if (emitting_) return;
  emitting_ = true;
  cycleTime_ = 0;
  emitAccumulator_ = 0;
  burstFired_.assign(bursts.size(), false);
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) Clear();
}

void ParticleSystem::Emit(int n) {
  if (maxParticles > kMaxParticles) {
    // Clamped in place so the line is written once.
    Log::Warning("ParticleSystem '" + (object() ? object()->Path() : std::string("?")) + "': maxParticles " +
                 std::to_string(maxParticles) + " clamped to " + std::to_string(kMaxParticles));
    maxParticles = kMaxParticles;
  }
  // Zero rather than negative when maxParticles was lowered below the live count. With 990 alive
  // and a limit of 1000, Emit(30) adds 10.
  int room = std::max(0, maxParticles - static_cast<int>(particles_.size()));
  n = std::min(n, room);
  for (int i = 0; i < n; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Particle p;
  Vec2 dir, at;
  if (shapeType == ParticleShape::Cone) {
    float a = Random::Range(-coneAngle, coneAngle);
    dir = Rotate({0, 1}, a);
    at = {Random::Range(-shapeRadius, shapeRadius), 0};
  } else {
    float a = Random::Range(0.f, 360.f);
    dir = Rotate({1, 0}, a);
    // The square root spreads the starts evenly over the disc's area: a random 0.25 gives half the
    // radius, and that inner disc holds a quarter of the area.
    at = dir * (shapeRadius * std::sqrt(Random::Value()));
  }
  float speed = Random::Range(startSpeed.x, startSpeed.y);
  // The floor keeps Draw from dividing the age by a zero lifetime.
  p.lifetime = std::max(0.01f, Random::Range(startLifetime.x, startLifetime.y));
  p.size = Random::Range(startSize.x, startSize.y);
  p.color = Color::Lerp(startColor, startColor2, Random::Value());
  p.pos = at;
  p.vel = dir * speed;
  if (simulationSpace == SimulationSpace::World) {
    Affine m = object() ? WorldMatrix() : Affine{};
    Vec2 s = object() ? transform().lossyScale() : Vec2{1, 1};
    p.pos = m.Apply(at);
    // Only the linear part of the matrix acts on the velocity, as the object's position must not
    // add speed. Dividing by the mean scale takes its size out again: at scale 2 a speed of 3
    // becomes 6, then 3.
    Vec2 d{m.a * p.vel.x + m.c * p.vel.y, m.b * p.vel.x + m.d * p.vel.y};
    float sc = (std::fabs(s.x) + std::fabs(s.y)) * 0.5f;
    p.vel = sc > 1e-6f ? d / sc : d;
  }
  particles_.push_back(p);
}

void ParticleSystem::Update() { Simulate(engine().time().deltaTime); }

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  // Age and move what is alive.
  Vec2 g{0, -9.81f * gravityModifier};
  if (simulationSpace == SimulationSpace::Local && object()) {
    // Gravity points down in the world; turn it into the object's frame.
    g = Rotate(g, -transform().rotation());
  }
  // Drag 2 with dt 0.1 keeps 0.8 of the speed. With dt 0.6 the formula gives -0.2, and the floor
  // at 0 stops the particle instead of reversing it.
  float keep = drag > 0 ? std::max(0.f, 1.f - drag * dt) : 1.f;
  for (auto& p : particles_) {
    p.age += dt;
    p.vel = (p.vel + g * dt) * keep;
    p.pos += p.vel * dt;
  }
  // Particles that flew off to infinity (absurd speeds or gravity) are dropped too.
  std::erase_if(particles_, [](const Particle& p) {
    // Written as a negation so that a NaN age is dropped as well.
    return !(p.age < p.lifetime) || !std::isfinite(p.pos.x) || !std::isfinite(p.pos.y);
  });
  if (!emitting_) return;
  // Emission of this step.
  float t1 = cycleTime_ + dt;
  // Steps like 50 x 0.02 fall a hair short of 1: treat that as the end of the cycle.
  if (t1 < duration && duration - t1 < 1e-5f * std::max(1.f, duration)) t1 = duration;
  // The flags are indexed alongside bursts, so a list that changed length since Play gets a fresh
  // set first.
  if (burstFired_.size() != bursts.size()) burstFired_.assign(bursts.size(), false);
  for (size_t i = 0; i < bursts.size(); ++i)
    if (!burstFired_[i] && bursts[i].time <= std::min(t1, duration)) {
      burstFired_[i] = true;
      Emit(bursts[i].count);
    }
  // Only the part of the step inside this cycle counts here. With duration 5, cycleTime_ 4.9 and
  // dt 0.3, span is 0.1; the other 0.2 is credited after the wrap below.
  float span = std::min(t1, duration) - cycleTime_;
  emitAccumulator_ += rateOverTime * std::max(0.f, span);
  // No more than there is room for: an absurd rate must not build up an absurd debt
  // (nor overflow the int).
  float room = static_cast<float>(std::max(0, std::min(maxParticles, kMaxParticles) - static_cast<int>(particles_.size())));
  if (!(emitAccumulator_ <= room)) emitAccumulator_ = room;
  // The fraction stays in the accumulator: 2.5 emits 2 and keeps 0.5. The small addition lets a
  // sum such as 0.99999 count as 1.
  int n = static_cast<int>(std::floor(emitAccumulator_ + 1e-4f));
  if (n > 0) {
    emitAccumulator_ -= static_cast<float>(n);
    Emit(n);
  }
  if (t1 >= duration) {
    if (looping && duration > 0) {
      // The overshoot opens the next cycle, and its bursts become due from the next step. Cycles
      // skipped whole by a very long step emit nothing: with duration 1 and t1 3.4, the new time
      // is 0.4.
      cycleTime_ = std::fmod(t1 - duration, duration);
      burstFired_.assign(bursts.size(), false);
      emitAccumulator_ += rateOverTime * cycleTime_;
      if (!(emitAccumulator_ <= room)) emitAccumulator_ = room;
    } else {
      cycleTime_ = duration;
      emitting_ = false;
    }
  } else {
    cycleTime_ = t1;
  }
}

void ParticleSystem::Draw(DrawList& out) {
  if (particles_.empty()) return;
  bool local = simulationSpace == SimulationSpace::Local;
  Affine m = local ? WorldMatrix() : Affine{};
  float sc = 1;
  if (local) {
    Vec2 s = transform().lossyScale();
    sc = (std::fabs(s.x) + std::fabs(s.y)) * 0.5f;
  }
  int layer = sortingLayerIndex();
  auto look = [&](const Particle& p, float& size, Color& c) {
    float t = Clamp01(p.age / p.lifetime);
    // Halfway through life, size 0.2 with endSizeMultiplier 0.5 gives 0.2 * 0.75 = 0.15, before
    // the object's scale.
    size = p.size * Lerp(1.f, endSizeMultiplier, t) * sc;
    c = p.color;
    if (colorOverLifetime) {
      Color k = Color::Lerp(Color::White(), endColor, t);
      c = {c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a};
    }
  };
  if (!sprite.empty()) {
    for (const auto& p : particles_) {
      float size;
      Color c;
      look(p, size, c);
      if (c.a <= 0 || size <= 0) continue;
      out.Sprite(Space::World, layer, sortingOrder, sprite, Affine::TRS(m.Apply(p.pos), 0, {1, 1}), {size, size}, c);
    }
    return;
  }
  // Discs: one textured command for the whole system, a quad per particle.
  std::vector<Vertex> v;
  v.reserve(particles_.size() * 6);
  for (const auto& p : particles_) {
    float size;
    Color c;
    look(p, size, c);
    if (c.a <= 0 || size <= 0) continue;
    float r = size * 0.5f;
    AppendQuad(v, m.Apply(p.pos), {r, 0}, {0, r}, c, c);
  }
  if (!v.empty()) out.Triangles(Space::World, layer, sortingOrder, std::move(v), kDiscSprite);
}

Rect ParticleSystem::WorldBounds() const {
  Vec2 o = transform().position().xy();
  // A small box rather than a zero one: RenderModule takes a rectangle without size to mean no
  // bounds and then sends no visibility callbacks.
  if (particles_.empty()) return {o.x - 0.05f, o.y - 0.05f, 0.1f, 0.1f};
  bool local = simulationSpace == SimulationSpace::Local;
  Affine m = local ? WorldMatrix() : Affine{};
  Vec2 p0 = m.Apply(particles_[0].pos);
  float x0 = p0.x, x1 = p0.x, y0 = p0.y, y1 = p0.y, big = 0;
  for (const auto& p : particles_) {
    Vec2 q = m.Apply(p.pos);
    x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
    big = std::max(big, p.size * std::max(1.f, endSizeMultiplier));
  }
  float h = big * 0.5f;
  return {x0 - h, y0 - h, x1 - x0 + 2 * h, y1 - y0 + 2 * h};
}

}  // namespace engine

TWINROLL_COMPONENT(engine::ParticleSystem);
