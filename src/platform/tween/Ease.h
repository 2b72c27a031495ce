// Easing curves: map a tween's linear progress (0..1) to eased progress. Standard Penner
// curves; every curve returns exactly 0 at 0 and exactly 1 at 1 (Back and Elastic leave
// 0..1 in between).
#pragma once
#include <limits>
#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

/// Number of values in Ease (for tables and loops).
constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

/// Overshoot of the Back curves when none is given.
constexpr float kDefaultOvershoot = 1.70158f;
/// "Use the curve's own default" for the overshoot/amplitude parameter.
constexpr float kEaseDefaultParam = std::numeric_limits<float>::quiet_NaN();

/// Eased progress for linear progress `t` (clamped to 0..1).
/// `overshootOrAmplitude`: how far Back curves pull past the ends (default 1.70158); for
/// Elastic curves the amplitude (default 1; values below 1 count as 1).
/// `period`: Elastic oscillation period, 0 for the default (0.3, or 0.45 for InOutElastic).
float EaseValue(Ease e, float t, float overshootOrAmplitude = kEaseDefaultParam, float period = 0.f);

/// "OutQuad" for Ease::OutQuad.
const char* EaseName(Ease e);
/// Parses a name as written by EaseName; false (and `out` untouched) when unknown.
bool ParseEase(std::string_view name, Ease& out);

}  // namespace engine
