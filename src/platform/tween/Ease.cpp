/*
 * Computes easing curves by formula and maps curve names to enum values and back. EaseValue
 * settles both ends before it picks a curve, so the formulas only see progress strictly between 0
 * and 1 and need not be exact at the edges. The In and InOut bounce curves are mirrored or halved
 * from OutBounce, and InOutElastic joins the two elastic helpers at the midpoint.
 */
#include "platform/tween/Ease.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kPiF = 3.14159265358979323846f;

// Four parabolas of equal steepness, shifted so that neighbours meet at 1. The first reaches
// 7.5625 / (2.75 * 2.75) = 1 at t = 1/2.75; the second dips to 0.75 at t = 1.5/2.75.
float OutBounce(float t) {
  const float n = 7.5625f, d = 2.75f;
  if (t < 1.f / d) return n * t * t;
  if (t < 2.f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Penner's elastic with amplitude `a` and period `p`; `u` runs 0..1. `s` is the phase
// shift that makes the curve start (or end) exactly at 0 (or 1).
float ElasticShift(float& a, float p) {
  // Raises the caller's amplitude as well, since asin needs an argument of at most 1. With a = 1
  // and p = 0.3 the shift is a quarter period, 0.075.
  if (a <= 1.f) { a = 1.f; return p / 4.f; }
  return p / (2.f * kPiF) * std::asin(1.f / a);
}

float InElastic(float u, float a, float p) {
  float s = ElasticShift(a, p);
  u -= 1.f;
  return -(a * std::pow(2.f, 10.f * u) * std::sin((u - s) * (2.f * kPiF) / p));
}

float OutElastic(float u, float a, float p) {
  float s = ElasticShift(a, p);
  return a * std::pow(2.f, -10.f * u) * std::sin((u - s) * (2.f * kPiF) / p) + 1.f;
}

// Indexed by the enum value, so the order must match Ease exactly; a swapped pair would make
// EaseName and ParseEase give the wrong curve.
const char* const kNames[kEaseCount] = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};

}  // namespace

float EaseValue(Ease e, float t, float param, float period) {
  if (!(t > 0.f)) return 0.f;  // also catches NaN
  if (t >= 1.f) return 1.f;
  // NaN, not 0, stands for "not given": an explicit 0 is used as it is and turns InBack into a
  // plain cubic.
  const bool given = !std::isnan(param);
  const float s = given ? param : kDefaultOvershoot;  // Back
  const float a = given ? param : 1.f;                // Elastic
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.f - std::cos(t * kPiF * 0.5f);
    case Ease::OutSine: return std::sin(t * kPiF * 0.5f);
    case Ease::InOutSine: return -(std::cos(kPiF * t) - 1.f) * 0.5f;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: { float u = 1.f - t; return 1.f - u * u * u; }
    case Ease::InOutCubic: { if (t < 0.5f) return 4.f * t * t * t; float u = 1.f - t; return 1.f - 4.f * u * u * u; }
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: { float u = 1.f - t; return 1.f - u * u * u * u; }
    case Ease::InOutQuart: { if (t < 0.5f) return 8.f * t * t * t * t; float u = 1.f - t; return 1.f - 8.f * u * u * u * u; }
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: { float u = 1.f - t; return 1.f - u * u * u * u * u; }
    case Ease::InOutQuint: { if (t < 0.5f) return 16.f * t * t * t * t * t; float u = 1.f - t; return 1.f - 16.f * u * u * u * u * u; }
    // Just above t = 0 this is about 0.001, not 0; the exact 0 comes from the check at the top.
    case Ease::InExpo: return std::pow(2.f, 10.f * t - 10.f);
    case Ease::OutExpo: return 1.f - std::pow(2.f, -10.f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.f, 20.f * t - 10.f) * 0.5f : (2.f - std::pow(2.f, -20.f * t + 10.f)) * 0.5f;
    case Ease::InCirc: return 1.f - std::sqrt(1.f - t * t);
    case Ease::OutCirc: { float u = t - 1.f; return std::sqrt(1.f - u * u); }
    case Ease::InOutCirc: {
      float u = 2.f * t;
      if (u < 1.f) return (1.f - std::sqrt(1.f - u * u)) * 0.5f;
      u -= 2.f;
      return (std::sqrt(1.f - u * u) + 1.f) * 0.5f;
    }
    // Negative while t < s / (s + 1), about 0.63 with the default overshoot.
    case Ease::InBack: return t * t * ((s + 1.f) * t - s);
    case Ease::OutBack: { float u = t - 1.f; return u * u * ((s + 1.f) * u + s) + 1.f; }
    case Ease::InOutBack: {
      // Halving the curve also halves its overshoot; the factor 1.525 makes up for that and keeps
      // the default dip near 0.1, as in InBack.
      float s2 = s * 1.525f, u = 2.f * t;
      if (u < 1.f) return u * u * ((s2 + 1.f) * u - s2) * 0.5f;
      u -= 2.f;
      return (u * u * ((s2 + 1.f) * u + s2) + 2.f) * 0.5f;
    }
    case Ease::InElastic: return InElastic(t, a, period > 0 ? period : 0.3f);
    case Ease::OutElastic: return OutElastic(t, a, period > 0 ? period : 0.3f);
    case Ease::InOutElastic: {
      float p = period > 0 ? period : 0.45f;
      return t < 0.5f ? InElastic(2.f * t, a, p) * 0.5f : 0.5f + OutElastic(2.f * t - 1.f, a, p) * 0.5f;
    }
    case Ease::InBounce: return 1.f - OutBounce(1.f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) * 0.5f : (1.f + OutBounce(2.f * t - 1.f)) * 0.5f;
  }
  // Reached only by a value outside the enum, which then acts as Linear.
  return t;
}

const char* EaseName(Ease e) {
  int i = static_cast<int>(e);
  return i >= 0 && i < kEaseCount ? kNames[i] : "Linear";
}

bool ParseEase(std::string_view name, Ease& out) {
  for (int i = 0; i < kEaseCount; ++i)
    if (name == kNames[i]) { out = static_cast<Ease>(i); return true; }
  return false;
}

}  // namespace engine
