// A simple particle system for dust, fireworks, death bursts and sparkles: particles are
// emitted over time and in bursts from a circle or a cone, move under their speed and
// gravity, fade (and shrink) over their lifetime, and are drawn as coloured discs or as
// a sprite. Randomness comes from the engine's seeded Random, so runs repeat.
#pragma once
#include "platform/core/EnumNames.h"
#include "platform/render/Renderable.h"

namespace engine {

enum class ParticleShape { Circle = 0, Cone = 1 };
enum class SimulationSpace { Local = 0, World = 1 };
TWINROLL_ENUM_NAMES(ParticleShape, Circle, Cone)
TWINROLL_ENUM_NAMES(SimulationSpace, Local, World)

struct ParticleBurst {
  float time = 0;   // seconds into the cycle
  int count = 10;
  void Visit(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("count", count);
  }
};

class ParticleSystem : public Renderable {
 public:
  TR_COMPONENT(ParticleSystem)
  ParticleSystem() { sortingLayerName = "Particles"; }

  // Main.
  float duration = 5;          // length of one emission cycle
  bool looping = true;
  bool playOnAwake = true;     // plays on Awake and whenever the object is enabled again
  int maxParticles = 1000;     // at most kMaxParticles
  static constexpr int kMaxParticles = 10000;
  Vec2 startLifetime{1, 1};    // min, max seconds
  Vec2 startSpeed{2, 2};       // min, max units per second
  Vec2 startSize{0.2f, 0.2f};  // min, max diameter in units
  Color startColor = Color::White();
  Color startColor2 = Color::White();  // each particle picks a colour between the two
  float gravityModifier = 0;   // times 9.81 downwards
  float drag = 0;              // speed lost per second (fraction)
  SimulationSpace simulationSpace = SimulationSpace::Local;
  // Emission.
  float rateOverTime = 10;     // particles per second while emitting
  std::vector<ParticleBurst> bursts;
  // Shape.
  ParticleShape shapeType = ParticleShape::Circle;
  float shapeRadius = 0.1f;    // emission area radius
  float coneAngle = 25;        // half angle in degrees around the object's up axis
  // Over lifetime.
  bool colorOverLifetime = true;     // multiply by a ramp from white to `endColor`
  Color endColor{1, 1, 1, 0};
  float endSizeMultiplier = 1;
  // Look: discs, or a sprite when set.
  std::string sprite;

  void Visit(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void Draw(DrawList& out) override;
  Rect WorldBounds() const override;

  void Play();
  /// Stops emitting; live particles finish (or vanish with `clear`).
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  /// Emits `n` particles now.
  void Emit(int n);
  /// Emitting, or particles still alive.
  bool IsPlaying() const { return emitting_ || !particles_.empty(); }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  /// Seconds into the current cycle.
  float time() const { return cycleTime_; }
  /// Advances the simulation by `dt` seconds (Update calls it with the frame time).
  void Simulate(float dt);

  struct Particle {
    Vec2 pos, vel;
    float age = 0, lifetime = 1, size = 0.2f;
    Color color;
  };
  const std::vector<Particle>& particles() const { return particles_; }

 private:
  void EmitOne();
  std::vector<Particle> particles_;
  std::vector<bool> burstFired_;
  bool emitting_ = false;
  float cycleTime_ = 0;
  float emitAccumulator_ = 0;
  Affine xfCache_;
};

}  // namespace engine
