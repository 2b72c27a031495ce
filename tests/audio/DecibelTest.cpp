#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/audio/Decibel.h"

using namespace engine;

TEST(Decibel, LinearToDbTable) {
  struct Case { float v; float db; };
  const Case cases[] = {
      {0.f, -80.f},        {-1.f, -80.f},   {1e-6f, -80.f},  // below the floor clamps to it
      {0.0001f, -80.f},    {0.1f, -20.f},   {0.5f, -6.0206f},
      {1.f, 0.f},          {2.f, 0.f},      {1000.f, 0.f},   // above 1 is full level
      {std::numeric_limits<float>::quiet_NaN(), -80.f},
  };
  for (const Case& c : cases) EXPECT_NEAR(LinearToDb(c.v), c.db, 1e-3f) << "v = " << c.v;
}

TEST(Decibel, DbToLinearAndRemap) {
  EXPECT_NEAR(DbToLinear(0.f), 1.f, 1e-6f);
  EXPECT_NEAR(DbToLinear(-6.0206f), 0.5f, 1e-4f);
  EXPECT_NEAR(DbToLinear(-20.f), 0.1f, 1e-6f);
  EXPECT_NEAR(DbToLinear(6.0206f), 2.f, 1e-3f);
  EXPECT_EQ(DbToLinear(-80.f), 0.f);  // the floor is silence
  EXPECT_EQ(DbToLinear(-200.f), 0.f);
  EXPECT_NEAR(DbToLinear(100.f), 10.f, 1e-3f);  // clamped to +20 dB
  // A volume survives the round trip through the mixer.
  for (float v : {0.05f, 0.25f, 0.5f, 0.9f}) EXPECT_NEAR(DbToLinear(LinearToDb(v)), v, 1e-5f);
  EXPECT_FLOAT_EQ(RemapDb(-80.f), 0.f);
  EXPECT_FLOAT_EQ(RemapDb(0.f), 1.f);
  EXPECT_FLOAT_EQ(RemapDb(-40.f), 0.5f);
}
