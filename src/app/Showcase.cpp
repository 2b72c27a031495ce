/*
 * Runs a timed show over objects referenced from the scene. Start fills in defaults, applies the
 * first skin and animation and hooks up the button. Update then advances separate clocks for
 * skins, animations, bursts and the beam by game time, while the panel waits for a deadline in
 * unscaled time. The skin and animation steps move an index, raise a counter and push the result
 * to the skeletons and labels, so a button press and a timed step take the same path.
 */
#include "app/Showcase.h"

#include <cmath>

#include "platform/audio/AudioModule.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/tween/TweenAll.h"

namespace app {

using namespace engine;

namespace {
constexpr float kPi = 3.14159265358979f;
}

// Covers the public settings only; clocks, indices and counters are left out and start from their
// initialisers.
void ShowcaseDirector::Visit(FieldVisitor& v) {
  v.Field("red", red);
  v.Field("blue", blue);
  v.Field("redSkinPrefix", redSkinPrefix);
  v.Field("blueSkinPrefix", blueSkinPrefix);
  v.Field("skinCount", skinCount);
  v.Field("animations", animations);
  v.Field("skinInterval", skinInterval);
  v.Field("animationInterval", animationInterval);
  v.Field("fireworks", fireworks);
  v.Field("burstAreaMin", burstAreaMin);
  v.Field("burstAreaMax", burstAreaMax);
  v.Field("firstBurst", firstBurst);
  v.Field("burstInterval", burstInterval);
  v.Field("burstSize", burstSize);
  v.Field("burstSounds", burstSounds);
  v.Records("palette", palette);
  v.Field("music", music);
  v.Field("beam", beam);
  v.Field("beamGlow", beamGlow);
  v.Field("beamPoints", beamPoints);
  v.Field("beamAmplitude", beamAmplitude);
  v.Field("beamWaves", beamWaves);
  v.Field("beamSpeed", beamSpeed);
  v.Field("beamEndOffset", beamEndOffset);
  v.Field("panel", panel);
  v.Field("skinText", skinText);
  v.Field("animationText", animationText);
  v.Field("nextButton", nextButton);
  v.Field("title", title);
  v.Field("panelFirstIn", panelFirstIn);
  v.Field("panelShown", panelShown);
  v.Field("panelHidden", panelHidden);
}

void ShowcaseDirector::Start() {
  if (animations.empty() && red && red->data()) animations = red->data()->AnimationNames();
  // NextSkin takes the index modulo skinCount, so a zero would divide by zero there.
  if (skinCount < 1) skinCount = 1;
  ApplySkin();
  ApplyAnimation();
  UpdateTexts();
  UpdateBeam(0);

  if (!music.empty()) engine().Module<AudioModule>().PlayMusic(music);
  if (nextButton) nextButton->AddListener([this] {
      NextSkin();
      skinClock_ = 0;  // the press starts a fresh interval
    });
  // Matches panelIn_ starting as false, so the first move made by Update is "In".
  if (panel) panel->PlaceAtEnd("Out");
  panelNext_ = engine().time().unscaledTime + panelFirstIn;
  if (Object* t = title.get())
    DOScale(t->transform(), 1.06f, 0.9f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo).SetUpdate(true);
}

void ShowcaseDirector::Update() {
  const Time& time = engine().time();
  float dt = time.deltaTime;

  skinClock_ += dt;
  if (skinInterval > 0 && skinClock_ >= skinInterval) {
    // Subtracting instead of zeroing carries the overshoot on: with an interval of 2 and a clock
    // of 2.03, the next skin already has 0.03 on its clock, so the steps do not drift. At most one
    // step is taken per frame.
    skinClock_ -= skinInterval;
    NextSkin();
  }
  animClock_ += dt;
  if (animationInterval > 0 && animClock_ >= animationInterval) {
    animClock_ -= animationInterval;
    NextAnimation();
  }
  burstClock_ += dt;
  if (!firstBurstDone_) {
    if (burstClock_ >= firstBurst) {
      firstBurstDone_ = true;
      // Zeroing makes burstInterval count from the frame of the first burst. With an interval of 0
      // or less, no further timed burst follows.
      burstClock_ = 0;
      Burst();
    }
  } else if (burstInterval > 0 && burstClock_ >= burstInterval) {
    burstClock_ -= burstInterval;
    Burst();
  }

  // The panel keeps to real time, so it moves on while the game is frozen.
  if (panel && time.unscaledTime >= panelNext_) {
    panelIn_ = !panelIn_;
    panel->Play(panelIn_ ? "In" : "Out");
    ++panelMoves_;
    // Counted from now and not from the old deadline, so after a late frame the panel still stays
    // for its full time.
    panelNext_ = time.unscaledTime + (panelIn_ ? panelShown : panelHidden);
  }

  beamTime_ += dt;
  UpdateBeam(beamTime_);
}

void ShowcaseDirector::NextSkin() {
  skinIndex_ = (skinIndex_ + 1) % skinCount;
  ++skinChanges_;
  ApplySkin();
  UpdateTexts();
}

void ShowcaseDirector::NextAnimation() {
  if (animations.empty()) return;
  animIndex_ = (animIndex_ + 1) % static_cast<int>(animations.size());
  ++animationChanges_;
  ApplyAnimation();
  UpdateTexts();
}

void ShowcaseDirector::Burst() {
  ++bursts_;
  // Every firework goes off at once, each in its own band of the sky so they do not pile up.
  const size_t n = fireworks.size();
  for (size_t i = 0; i < n; ++i) {
    ParticleSystem* ps = fireworks[i].get();
    if (!ps) continue;
    // With x from -6 to 6 and three fireworks each band is 4 wide, and the second covers -2 to 2.
    // An empty reference still takes up its band, because n counts it.
    float w = (burstAreaMax.x - burstAreaMin.x) / static_cast<float>(n);
    float x0 = burstAreaMin.x + w * static_cast<float>(i);
    Vec2 p{Random::Range(x0, x0 + w), Random::Range(burstAreaMin.y, burstAreaMax.y)};
    ps->transform().SetPosition(p);
    if (!palette.empty()) {
      // bursts_ was raised on entry, hence the - 1. Colours run on from burst to burst: with three
      // fireworks and five palette entries, the first burst takes entries 0, 1, 2 and the second
      // 3, 4, 0.
      const FireworkColors& c = palette[(static_cast<size_t>(bursts_ - 1) * n + i) % palette.size()];
      ps->startColor = c.a;
      ps->startColor2 = c.b;
    }
    ps->Emit(burstSize);
  }
  if (!burstSounds.empty()) {
    const std::string& s = burstSounds[static_cast<size_t>(bursts_ - 1) % burstSounds.size()];
    engine().Module<AudioModule>().PlayOneShot(s);
  }
}

const std::string& ShowcaseDirector::currentAnimation() const {
  // Static, so the reference returned for an empty list stays valid after the call.
  static const std::string none;
  return animations.empty() ? none : animations[static_cast<size_t>(animIndex_)];
}

std::string ShowcaseDirector::currentSkin(bool blueOne) const {
  return (blueOne ? blueSkinPrefix : redSkinPrefix) + std::to_string(skinIndex_);
}

void ShowcaseDirector::ApplySkin() {
  if (red) red->SetSkin(currentSkin(false));
  if (blue) blue->SetSkin(currentSkin(true));
}

void ShowcaseDirector::ApplyAnimation() {
  const std::string& a = currentAnimation();
  if (a.empty()) return;
  for (SkeletonAnimation* s : {red.get(), blue.get()}) {
    if (!s) continue;
    // A skeleton lacking the animation is left as it was and a warning is logged; the other one
    // still changes.
    if (s->HasAnimation(a)) s->SetAnimation(0, a, true);
    else Log::Warning("showcase: " + s->dataName + " has no animation '" + a + "'");
  }
}

void ShowcaseDirector::UpdateTexts() {
  if (skinText)
    skinText->text = "Skin  <color=#FF7A66>" + currentSkin(false) + "</color>  <color=#6CC4FF>" + currentSkin(true) +
                     "</color>";
  if (animationText) animationText->text = "Animation  <color=#FFE066>" + currentAnimation() + "</color>";
}

void ShowcaseDirector::UpdateBeam(float t) {
  // With fewer than two points, the division by beamPoints - 1 below would have no valid step.
  if (!red || !blue || beamPoints < 2) return;
  Vec2 a = red->transform().position().xy() + beamEndOffset;
  Vec2 b = blue->transform().position().xy() + beamEndOffset;
  Vec2 d = b - a;
  float len = std::sqrt(d.x * d.x + d.y * d.y);
  // The normal is the beam's direction turned by a quarter circle. When both ends practically
  // coincide there is no direction to turn, so straight up is used and the division by a near-zero
  // length is avoided.
  Vec2 normal = len > 1e-5f ? Vec2{-d.y / len, d.x / len} : Vec2{0, 1};
  std::vector<Vec2> pts(static_cast<size_t>(beamPoints));
  for (int i = 0; i < beamPoints; ++i) {
    // Dividing by beamPoints - 1 brings the last u to 1, so the line ends on b; 48 points step by
    // 1/47. With a positive beamSpeed the wave moves from a towards b as t grows.
    float u = static_cast<float>(i) / static_cast<float>(beamPoints - 1);
    // Pinned at both ends, swinging most in the middle.
    float wave = std::sin(2 * kPi * beamWaves * u - beamSpeed * t) * std::sin(kPi * u);
    pts[static_cast<size_t>(i)] = a + d * u + normal * (beamAmplitude * wave);
  }
  for (LineRenderer* l : {beam.get(), beamGlow.get()})
    if (l) {
      // The points are built from world positions, so both lines must read them as such whatever
      // the scene file set.
      l->useWorldSpace = true;
      l->SetPositions(pts);
    }
}

}  // namespace app

TWINROLL_COMPONENT(app::ShowcaseDirector);
