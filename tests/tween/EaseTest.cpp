/*
 * Checks the easing functions over the whole Ease enum: sampled values against a table, then rules
 * that hold for the curves in general, such as fixed end points, clamping and mirror symmetry, and
 * last the tuning arguments and the conversion to and from names. Loops cast the integers from 0
 * to kEaseCount - 1 to Ease, so the enumerators must be contiguous. The mirror test also needs
 * Linear to come first and the rest to stand in groups of In, Out, InOut.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/Ease.h"

namespace engine {
namespace {

// Three samples are needed because the InOut curves all pass through 0.5 at the midpoint, and only
// the other two tell them apart.
struct EaseCase {
  Ease ease;
  float at25, at50, at80;
};

// Reference values of the standard curves at t = 0.25, 0.5 and 0.8.
const EaseCase kCases[] = {
    {Ease::Linear, 0.25f, 0.5f, 0.8f},
    {Ease::InSine, 0.076120f, 0.292893f, 0.690983f},
    {Ease::OutSine, 0.382683f, 0.707107f, 0.951057f},
    {Ease::InOutSine, 0.146447f, 0.500000f, 0.904508f},
    {Ease::InQuad, 0.062500f, 0.250000f, 0.640000f},
    {Ease::OutQuad, 0.437500f, 0.750000f, 0.960000f},
    {Ease::InOutQuad, 0.125000f, 0.500000f, 0.920000f},
    {Ease::InCubic, 0.015625f, 0.125000f, 0.512000f},
    {Ease::OutCubic, 0.578125f, 0.875000f, 0.992000f},
    {Ease::InOutCubic, 0.062500f, 0.500000f, 0.968000f},
    {Ease::InQuart, 0.003906f, 0.062500f, 0.409600f},
    {Ease::OutQuart, 0.683594f, 0.937500f, 0.998400f},
    {Ease::InOutQuart, 0.031250f, 0.500000f, 0.987200f},
    {Ease::InQuint, 0.000977f, 0.031250f, 0.327680f},
    {Ease::OutQuint, 0.762695f, 0.968750f, 0.999680f},
    {Ease::InOutQuint, 0.015625f, 0.500000f, 0.994880f},
    {Ease::InExpo, 0.005524f, 0.031250f, 0.250000f},
    {Ease::OutExpo, 0.823223f, 0.968750f, 0.996094f},
    {Ease::InOutExpo, 0.015625f, 0.500000f, 0.992188f},
    {Ease::InCirc, 0.031754f, 0.133975f, 0.400000f},
    {Ease::OutCirc, 0.661438f, 0.866025f, 0.979796f},
    {Ease::InOutCirc, 0.066987f, 0.500000f, 0.958258f},
    {Ease::InBack, -0.064137f, -0.087698f, 0.294198f},
    {Ease::OutBack, 0.817410f, 1.087697f, 1.046451f},
    {Ease::InOutBack, -0.099682f, 0.500000f, 1.092556f},
    {Ease::InElastic, -0.005524f, -0.015625f, -0.125000f},
    {Ease::OutElastic, 0.911612f, 1.015625f, 1.001953f},
    {Ease::InOutElastic, 0.011969f, 0.500000f, 1.003906f},
    {Ease::InBounce, 0.027344f, 0.234375f, 0.697500f},
    {Ease::OutBounce, 0.472656f, 0.765625f, 0.940000f},
    {Ease::InOutBounce, 0.117188f, 0.500000f, 0.886250f},
};

TEST(Ease, EveryCurveMatchesItsReferenceValues) {
  // A curve added to the enum without a row in the table fails here.
  ASSERT_EQ(std::size(kCases), static_cast<size_t>(kEaseCount));
  for (const auto& c : kCases) {
    SCOPED_TRACE(EaseName(c.ease));
    EXPECT_NEAR(EaseValue(c.ease, 0.25f), c.at25, 2e-5f);
    EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.at50, 2e-5f);
    EXPECT_NEAR(EaseValue(c.ease, 0.8f), c.at80, 2e-5f);
  }
}

TEST(Ease, EndPointsAreExactAndOutsideIsClamped) {
  for (int i = 0; i < kEaseCount; ++i) {
    Ease e = static_cast<Ease>(i);
    SCOPED_TRACE(EaseName(e));
    // Exact equality matters because a tween must land on its end value. Some formulas miss it by
    // themselves: 2^(10(t - 1)) for InExpo still gives about 0.00098 at t = 0.
    EXPECT_EQ(EaseValue(e, 0.f), 0.f);
    EXPECT_EQ(EaseValue(e, 1.f), 1.f);
    EXPECT_EQ(EaseValue(e, -0.5f), 0.f);
    EXPECT_EQ(EaseValue(e, 7.f), 1.f);
    // NaN compares false with everything, so a plain t < 0 test would let it through.
    EXPECT_EQ(EaseValue(e, std::nanf("")), 0.f);
  }
}

// Out(t) = 1 - In(1 - t) and InOut is point-symmetric about (0.5, 0.5), for every family.
TEST(Ease, FamiliesAreMirrorImages) {
  // Starts after Linear, which has no family, and steps from one In curve to the next.
  for (int i = static_cast<int>(Ease::InSine); i < kEaseCount; i += 3) {
    Ease in = static_cast<Ease>(i), out = static_cast<Ease>(i + 1), inOut = static_cast<Ease>(i + 2);
    SCOPED_TRACE(EaseName(in));
    for (float t = 0.05f; t < 1.f; t += 0.05f) {
      // For the quadratic family at t = 0.25: 1 - In(0.75) = 1 - 0.5625 = 0.4375, the OutQuad
      // value in the table.
      EXPECT_NEAR(EaseValue(out, t), 1.f - EaseValue(in, 1.f - t), 1e-4f) << t;
      EXPECT_NEAR(EaseValue(inOut, t), 1.f - EaseValue(inOut, 1.f - t), 1e-4f) << t;
    }
  }
}

// The third argument is the overshoot for Back curves and the amplitude for Elastic ones; the
// fourth is the elastic period.
TEST(Ease, BackOvershootAndElasticPeriodAreTunable) {
  // No overshoot: InBack becomes a cubic.
  EXPECT_NEAR(EaseValue(Ease::InBack, 0.5f, 0.f), 0.125f, 1e-6f);
  EXPECT_GT(EaseValue(Ease::OutBack, 0.7f, 3.f), EaseValue(Ease::OutBack, 0.7f));
  // A longer period swings less often: different value, same end points.
  EXPECT_NE(EaseValue(Ease::OutElastic, 0.3f, 1.f, 0.6f), EaseValue(Ease::OutElastic, 0.3f));
  EXPECT_EQ(EaseValue(Ease::OutElastic, 1.f, 2.f, 0.6f), 1.f);
  // A larger amplitude keeps the curve continuous at the ends.
  EXPECT_NEAR(EaseValue(Ease::OutElastic, 1e-4f, 2.f), 0.f, 1e-2f);
  EXPECT_NEAR(EaseValue(Ease::InElastic, 1.f - 1e-4f, 2.f), 1.f, 1e-2f);
}

TEST(Ease, NamesRoundTrip) {
  for (int i = 0; i < kEaseCount; ++i) {
    Ease e = static_cast<Ease>(i), back = Ease::Linear;
    ASSERT_TRUE(ParseEase(EaseName(e), back)) << EaseName(e);
    EXPECT_EQ(back, e);
  }
  // Starts as something other than the first enumerator, so a failed parse that reset the output
  // would be noticed. Names are matched with their case.
  Ease untouched = Ease::OutBack;
  EXPECT_FALSE(ParseEase("outback", untouched));
  EXPECT_EQ(untouched, Ease::OutBack);
}

}  // namespace
}  // namespace engine
