/*
 * Tests the game rules that need no scene: who may eat whom, how much is gained, which tiles are
 * kept, and how pushes, turns and bounces are computed. The functions are static and take all
 * their input as arguments, so tables of values are enough. Time-based rules take a rate and a
 * step length, and most checks use a step of 0.02 s.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dashers/DasherRules.h"
#include "platform/core/Math.h"

using Dashers::DasherRules;
using Platform::Quaternion;
using Platform::Vector3;

TEST(DasherRulesTest, EatingTestComparesMassOnlyForDashers) {
  struct Case {
    bool isDasher, canBeConsumed;
    int foodMass, eaterMass;
    bool expected;
  };
  // For a dasher the eater must be strictly heavier, so 9 against 10 passes and 10 against 10 does
  // not. canBeConsumed is required in both kinds; other food skips the mass comparison.
  const Case cases[] = {
      {true, true, 10, 10, false},  // equal masses cannot eat each other
      {true, true, 9, 10, true},    {true, true, 11, 10, false},
      {true, false, 1, 10, false},   // already consumed or returned
      {false, true, 500, 10, true},  // food mass does not matter
      {false, false, 1, 10, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DasherRules::CanConsume(c.isDasher, c.canBeConsumed, c.foodMass, c.eaterMass), c.expected)
        << c.isDasher << " " << c.foodMass << " vs " << c.eaterMass;
}

TEST(DasherRulesTest, GainRoundsHalvesToEvenAndClampsToRoom) {
  struct Case {
    int tiles, mass, limit, gain;
  };
  // The gain is tiles times 0.5, rounded, then held between 1 and limit - mass. So 50 tiles at
  // mass 99 give 25, cut to 1, and 128 tiles at 60 give 64, cut to 40. Even 0 tiles give 1.
  const Case cases[] = {
      {5, 20, 100, 2},   // 2.5 -> 2
      {7, 20, 100, 4},   // 3.5 -> 4
      {1, 20, 100, 1},   // 0.5 -> 0, raised to 1
      {50, 99, 100, 1},  // only one below the limit
      {0, 20, 100, 1},  {128, 0, 100, 64}, {128, 60, 100, 40},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DasherRules::GainFromDasher(c.tiles, 0.5f, c.mass, c.limit), c.gain) << c.tiles << " tiles at " << c.mass;
}

TEST(DasherRulesTest, KeepLowestDropsTopTiles) {
  std::vector<Vector3> pos;
  std::vector<Quaternion> rot;
  for (int i = 0; i < 50; ++i) {
    pos.emplace_back(0.f, 50.f - static_cast<float>(i), 0.f);  // top first
    rot.push_back(Platform::Euler(0.f, static_cast<float>(i), 0.f));
  }
  // Entries run from the top down, so the last one is kept: i = 49 has height 50 - 49 = 1. Its
  // rotation of 49 degrees shows that both lists were cut at the same end.
  DasherRules::KeepLowest(pos, rot, 1);
  ASSERT_EQ(pos.size(), 1u);
  ASSERT_EQ(rot.size(), 1u);
  EXPECT_FLOAT_EQ(pos[0].y, 1.f);
  EXPECT_NEAR(Platform::Angle(rot[0], Platform::Euler(0.f, 49.f, 0.f)), 0.f, 1e-3f);

  std::vector<Vector3> few{Vector3(1.f), Vector3(2.f)};
  std::vector<Quaternion> fewRot{Platform::Identity(), Platform::Identity()};
  // Asking for more tiles than there are leaves the lists as they are.
  DasherRules::KeepLowest(few, fewRot, 4);
  EXPECT_EQ(few.size(), 2u);
}

TEST(DasherRulesTest, PushAwayFadesToZeroInTwoSecondsOfFixedSteps) {
  float force = 10.f;
  int steps = 0;
  while (force > 0.f) {
    force = DasherRules::FadePushAwayForce(force, 5.f, 0.02f);
    // The last subtraction must stop at zero; a negative force would pull instead of push.
    ASSERT_GE(force, 0.f);
    ++steps;
    // Keeps the loop from running for ever if the force stops falling.
    ASSERT_LT(steps, 1000);
  }
  // 10 / (5 * 0.02) = 100 steps, give or take float rounding of the last one.
  EXPECT_NEAR(steps, 100, 1);
  EXPECT_EQ(DasherRules::FadePushAwayForce(0.f, 5.f, 0.02f), 0.f);
}

TEST(DasherRulesTest, DirectionIsFlattenedAndInterpolated) {
  // The height goes first and the rest is normalised: (3, 0, 4) has length 5, giving (0.6, 0,
  // 0.8).
  Vector3 flat = DasherRules::Flatten(Vector3(3.f, 7.f, 4.f));
  EXPECT_NEAR(flat.x, 0.6f, 1e-6f);
  EXPECT_EQ(flat.y, 0.f);
  EXPECT_NEAR(flat.z, 0.8f, 1e-6f);

  Vector3 current(0.f, 0.f, 1.f), desired(1.f, 0.f, 0.f);
  // The share of the way is 12 * 0.02 = 0.24. With 100 the product is 2, which has to be capped at
  // 1 or the direction would overshoot.
  Vector3 smooth = DasherRules::InterpolateDirection(current, desired, 12.f, 0.02f, true);
  // 24 % of the way, then normalised.
  Vector3 expected = glm::normalize(Vector3(0.24f, 0.f, 0.76f));
  EXPECT_TRUE(Platform::VectorEquals(smooth, expected));
  EXPECT_TRUE(Platform::VectorEquals(DasherRules::InterpolateDirection(current, desired, 12.f, 0.02f, false), desired));
  // A rate that covers the whole way in one step lands exactly on it.
  EXPECT_TRUE(Platform::VectorEquals(DasherRules::InterpolateDirection(current, desired, 100.f, 0.02f, true), desired));
}

TEST(DasherRulesTest, ForwardStepsAlongTheChordByAtMostRateTimesDt) {
  Vector3 forward(0.f, 0.f, 1.f), target(1.f, 0.f, 0.f);
  // The result is not normalised. The chord is 1.414 long, so a step of 0.24 gives about (0.17, 0,
  // 0.83), of length 0.85. At rate 100 the allowed step of 2 exceeds the chord, and the target
  // itself is returned.
  Vector3 next = DasherRules::TurnForward(forward, target, 12.f, 0.02f);
  EXPECT_NEAR(glm::length(next - forward), 0.24f, 1e-5f);
  // The step is along the straight line between the two vectors.
  Vector3 chord = glm::normalize(target - forward);
  EXPECT_TRUE(Platform::VectorEquals(next, forward + chord * 0.24f));
  EXPECT_TRUE(Platform::VectorEquals(DasherRules::TurnForward(forward, target, 100.f, 0.02f), target));
}

TEST(DasherRulesTest, BounceSendsSidewaysWhenHeadOnAndReflectsOtherwise) {
  // The contact normal points into the obstacle: an obstacle straight ahead
  // along +z gives the normal (0, 0, 1).
  const Vector3 normal(0.f, 0.3f, 1.f);  // its height is dropped
  auto forwardAt = [](float degrees) { return Platform::Euler(0.f, degrees, 0.f) * Platform::Vec3::forward; };
  auto rightAt = [](float degrees) { return Platform::Euler(0.f, degrees, 0.f) * Platform::Vec3::right; };

  struct Case {
    float angle;
    const char* expected;  // "left", "right", "reflect"
  };
  // Between 24 and 40 degrees off the normal the rule changes from sideways to reflection. The
  // side follows the sign of the angle, so exactly 0 has no side and is reflected straight back.
  // At 40 the forward (0.64, 0, 0.77) becomes (0.64, 0, -0.77).
  const Case cases[] = {{-10.f, "left"},   {10.f, "right"},    {24.f, "right"}, {-24.f, "left"},
                        {40.f, "reflect"}, {-40.f, "reflect"}, {0.f, "reflect"}};
  for (const Case& c : cases) {
    Vector3 f = forwardAt(c.angle), r = rightAt(c.angle);
    Vector3 dir = DasherRules::BounceDirection(normal, f, r);
    EXPECT_EQ(dir.y, 0.f);
    Vector3 expected;
    // Wrapped in std::string because comparing the two char pointers would compare addresses, not
    // text.
    if (std::string(c.expected) == "left")
      expected = Vector3(-r.x, 0.f, -r.z);
    else if (std::string(c.expected) == "right")
      expected = Vector3(r.x, 0.f, r.z);
    else
      expected = Vector3(f.x, 0.f, -f.z);  // reflected about the z normal
    EXPECT_TRUE(Platform::VectorEquals(dir, expected)) << c.angle << ": " << dir.x << "," << dir.z;
  }
}
