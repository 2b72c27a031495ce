// ShowcaseDirector: runs the engine showcase scene (assets/scenes/Showcase.json).
//
// Both characters step through their skins ("R0".."R32" / "B0".."B32") every
// `skinInterval` game seconds and through a list of animations every `animationInterval`;
// a firework bursts at a random point of the sky every `burstInterval` with a one-shot
// sound; a wavy beam joins the two characters; the info panel slides in and out on real
// time through its UiClipPlayer ("In" / "Out" clips); the music plays from the start.
// Everything it drives is referenced from the scene file, and any reference may be left
// out (that part of the show is skipped).
#pragma once
#include <string>
#include <vector>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiClipPlayer.h"

namespace app {

/// The two colours a firework's sparks are picked between.
struct FireworkColors {
  engine::Color a = engine::Color::White();
  engine::Color b = engine::Color::White();
  void Visit(engine::FieldVisitor& v) {
    v.Field("a", a);
    v.Field("b", b);
  }
};

class ShowcaseDirector : public engine::Component {
 public:
  TR_COMPONENT(ShowcaseDirector)

  // ---- the cast
  engine::Ref<engine::SkeletonAnimation> red;
  engine::Ref<engine::SkeletonAnimation> blue;
  /// Skin names are prefix + index, index 0 .. skinCount-1.
  std::string redSkinPrefix = "R";
  std::string blueSkinPrefix = "B";
  int skinCount = 33;
  /// Animations in the order shown; empty = every animation of the red skeleton.
  std::vector<std::string> animations;
  float skinInterval = 2.f;
  float animationInterval = 1.2f;

  // ---- fireworks
  std::vector<engine::Ref<engine::ParticleSystem>> fireworks;
  /// Fireworks go off at random points of this world rectangle (min corner, max corner),
  /// each in its own slice of it from left to right.
  engine::Vec2 burstAreaMin{-6, 1};
  engine::Vec2 burstAreaMax{6, 4};
  float firstBurst = 0.8f;
  float burstInterval = 2.5f;
  int burstSize = 90;
  /// One-shot sounds, one per burst in turn.
  std::vector<std::string> burstSounds{"star", "boom"};
  /// Colours of the bursts, taken in turn (empty: the particle systems' own).
  std::vector<FireworkColors> palette;
  std::string music = "BG";

  // ---- the beam between the two characters
  engine::Ref<engine::LineRenderer> beam;
  engine::Ref<engine::LineRenderer> beamGlow;
  int beamPoints = 48;
  float beamAmplitude = 0.3f;
  float beamWaves = 2.5f;
  /// Radians per second the wave travels.
  float beamSpeed = 5.f;
  /// Offset of the beam's ends from the characters' positions.
  engine::Vec2 beamEndOffset{0, 0.1f};

  // ---- the panel (real time)
  engine::Ref<engine::UiClipPlayer> panel;
  engine::Ref<engine::Text> skinText;
  engine::Ref<engine::Text> animationText;
  engine::Ref<engine::Button> nextButton;
  engine::Ref<engine::Object> title;
  float panelFirstIn = 0.4f;
  float panelShown = 4.f;
  float panelHidden = 1.5f;

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  /// Steps both characters to the next skin / animation now.
  void NextSkin();
  void NextAnimation();
  /// Sets off the fireworks now (with the next burst sound).
  void Burst();

  // What the show has done so far (the initial skin and animation are not counted).
  int skinChanges() const { return skinChanges_; }
  int animationChanges() const { return animationChanges_; }
  int bursts() const { return bursts_; }
  int panelMoves() const { return panelMoves_; }
  int skinIndex() const { return skinIndex_; }
  const std::string& currentAnimation() const;
  std::string currentSkin(bool blueOne) const;

 private:
  void ApplySkin();
  void ApplyAnimation();
  void UpdateTexts();
  void UpdateBeam(float t);

  int skinIndex_ = 0, animIndex_ = 0;
  int skinChanges_ = 0, animationChanges_ = 0, bursts_ = 0, panelMoves_ = 0;
  float skinClock_ = 0, animClock_ = 0, burstClock_ = 0;
  double panelNext_ = 0;
  bool panelIn_ = false;
  bool firstBurstDone_ = false;
  float beamTime_ = 0;
};

}  // namespace app
