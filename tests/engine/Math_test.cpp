// Rotation blending and straight-line movement, as the plane and the flying
// icons use them.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/Math.h"

namespace engine {
namespace {

struct NlerpCase {
  const char* what;
  float from, to, t;
  float expected;  // degrees
};

void PrintTo(const NlerpCase& c, std::ostream* os) { *os << c.what; }

class NlerpAngleZTest : public ::testing::TestWithParam<NlerpCase> {};

// Angles are equal modulo 360; the result is reported in (-180, 180].
float Wrap(float deg) {
  while (deg > 180) deg -= 360;
  while (deg <= -180) deg += 360;
  return deg;
}

TEST_P(NlerpAngleZTest, BlendsTheShorterWayRound) {
  const NlerpCase& c = GetParam();
  float got = NlerpAngleZ(c.from, c.to, c.t);
  EXPECT_GT(got, -180.0f - 1e-3f) << c.what;
  EXPECT_LE(got, 180.0f + 1e-3f) << c.what;
  // Compare on the circle so 180 and -180 count as the same heading.
  EXPECT_NEAR(Wrap(got - c.expected), 0.0f, 0.01f) << c.what << ": got " << got;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NlerpAngleZTest,
    ::testing::Values(
        NlerpCase{"start", 0, 90, 0, 0}, NlerpCase{"end", 0, 90, 1, 90},
        NlerpCase{"half of a symmetric turn", 0, 90, 0.5f, 45},
        NlerpCase{"quarter is not linear (chord, not arc)", 0, 90, 0.25f, 21.598f},
        NlerpCase{"across 180 from above", 170, -170, 0.5f, 180},
        NlerpCase{"across 180 from below", -170, 170, 0.5f, 180},
        NlerpCase{"across 0 from 350", 350, 10, 0.5f, 0},
        NlerpCase{"input beyond a full turn", 720, 90, 1, 90},
        NlerpCase{"t above 1 is held at the target", 0, 90, 2, 90},
        NlerpCase{"t below 0 is held at the start", 0, 90, -1, 0},
        NlerpCase{"same angle", 33, 33, 0.5f, 33}));

TEST(NlerpAngleZ, RepeatedBlendingConvergesOnTheTarget) {
  // The plane turns toward its steering angle a fraction per frame.
  float a = -150;
  for (int i = 0; i < 200; ++i) a = NlerpAngleZ(a, 150, 0.1f);
  // The short way from -150 to 150 passes through 180, never through 0.
  EXPECT_NEAR(a, 150, 0.01f);
  float b = -150;
  for (int i = 0; i < 5; ++i) {
    b = NlerpAngleZ(b, 150, 0.1f);
    EXPECT_TRUE(b < -150 || b > 150) << "went the long way round: " << b;
  }
}

struct MoveCase {
  const char* what;
  Vec3 from, to;
  float maxDelta;
  Vec3 expected;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.what; }

class MoveTowardsTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveTowardsTest, StepsAlongTheLine) {
  const MoveCase& c = GetParam();
  Vec3 got = MoveTowards(c.from, c.to, c.maxDelta);
  EXPECT_NEAR(got.x, c.expected.x, 1e-5f) << c.what;
  EXPECT_NEAR(got.y, c.expected.y, 1e-5f) << c.what;
  EXPECT_NEAR(got.z, c.expected.z, 1e-5f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MoveTowardsTest,
    ::testing::Values(
        MoveCase{"part of the way", {0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}},
        MoveCase{"diagonal keeps the direction", {0, 0, 0}, {3, 4, 0}, 2.5f, {1.5f, 2, 0}},
        MoveCase{"in three dimensions", {1, 1, 1}, {1, 1, 5}, 1, {1, 1, 2}},
        MoveCase{"closer than a step lands on the target", {0, 0, 0}, {1, 1, 0}, 5, {1, 1, 0}},
        MoveCase{"exactly one step lands on the target", {0, 0, 0}, {0, 2, 0}, 2, {0, 2, 0}},
        MoveCase{"zero step stays", {2, 2, 0}, {5, 6, 0}, 0, {2, 2, 0}},
        MoveCase{"already there", {4, 4, 4}, {4, 4, 4}, 1, {4, 4, 4}},
        MoveCase{"negative step moves away", {0, 0, 0}, {10, 0, 0}, -2, {-2, 0, 0}}));

TEST(MoveTowards, LandsExactlyOnTheTargetAfterEnoughSteps) {
  // Flying icons stop when they reach the target, so it must be hit exactly.
  Vec3 p{540, 200, 0};
  const Vec3 target{101.3f, 1777.7f, 0};
  int steps = 0;
  while (!(p == target) && steps < 1000) {
    p = MoveTowards(p, target, 37.5f);
    ++steps;
  }
  EXPECT_EQ(p, target);
  EXPECT_LT(steps, 1000);
}

}  // namespace
}  // namespace engine
