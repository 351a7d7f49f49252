/*
 * Checks the duel's geometry as plain functions of vectors, with no scene or fixture. One group
 * covers aiming: whether a target is in the cone, where to aim and how fast to throw. The other
 * follows a flight: Plan measures it from launch to aim, Step returns the next displacement for
 * the caller to add, and Landed says when to stop. The same Flight has to be passed to each Step
 * and Landed call of a throw.
 */
#include <gtest/gtest.h>

#include "match/BattleRules.h"
#include "platform/core/AnimationCurve.h"

using Battle::BattleRules;
using Platform::Vector3;

namespace {

// Zero degrees is straight along +z and positive angles turn towards +x: 60 degrees at 9 units
// gives about (7.79, 0, 4.5).
Vector3 AtAngle(float degrees, float distance) {
  const float r = degrees * Platform::Mathf::Deg2Rad;
  return Vector3(std::sin(r), 0.f, std::cos(r)) * distance;
}

TEST(BattleRulesTest, ConeHoldsTargetsWithinRangeAndHalfAngle) {
  struct Case {
    const char* what;
    Vector3 target;
    bool expected;
  };
  // Off the origin, so a rule that measured from the world's centre instead of the gun would fail.
  const Vector3 gun(2.f, 0.f, -1.f);
  // The case exactly at range is free of rounding: z is -1 + 10 = 9, and 9 - (-1) is 10 again. The
  // raised target also shows that the angle is measured flat, since in 3D it would be about 74
  // degrees off, outside the 70 allowed.
  const Case cases[] = {
      {"9 units, 60 degrees right", gun + AtAngle(60.f, 9.f), true},
      {"9 units, 60 degrees left", gun + AtAngle(-60.f, 9.f), true},
      {"10.5 units straight ahead", gun + AtAngle(0.f, 10.5f), false},
      {"5 units, 75 degrees", gun + AtAngle(75.f, 5.f), false},
      {"exactly at range", gun + AtAngle(0.f, 10.f), true},
      {"a hair beyond range", gun + AtAngle(0.f, 10.01f), false},
      // On the cone's edge, to a hundredth of a degree.
      {"9 units, 69.99 degrees", gun + AtAngle(69.99f, 9.f), true},
      {"9 units, 70.01 degrees", gun + AtAngle(-70.01f, 9.f), false},
      // Height does not count towards the range.
      {"9 units away, 30 up", gun + AtAngle(20.f, 9.f) + Vector3(0.f, 30.f, 0.f), true},
      {"right at the gun", gun, true},
      {"behind", gun + AtAngle(180.f, 3.f), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BattleRules::InShootingCone(gun, Vector3(0.f, 0.f, 1.f), c.target, 10.f, 70.f), c.expected) << c.what;
}

TEST(BattleRulesTest, AimLeadsTheTargetByItsRunOverTheFlight) {
  // The target runs along z at 6 for 0.5 s, so the aim moves 3 units, from z 1 to 4, and x stays.
  const Vector3 aim = BattleRules::AimPoint(Vector3(4.f, 0.f, 1.f), Vector3(0.f, 0.f, 1.f), 6.f, 0.5f);
  EXPECT_NEAR(aim.x, 4.f, 1e-5f);
  EXPECT_NEAR(aim.z, 4.f, 1e-5f);
  // The distance is 5 (a 3-4-5 triangle), covered in 0.5 s: speed 10. A flight time of zero gives
  // speed 0 instead of a division by zero.
  EXPECT_FLOAT_EQ(BattleRules::BulletSpeed(Vector3(0.f, 4.f, 0.f), Vector3(3.f, 0.f, 0.f), 0.5f), 10.f);
  EXPECT_EQ(BattleRules::BulletSpeed(Vector3(0.f), Vector3(3.f, 0.f, 0.f), 0.f), 0.f);
}

// With the default curve the flight comes down from the launch height to the
// aim's height over the horizontal distance, at the bullet's speed in 3D.
TEST(BattleRulesTest, DefaultArcDescendsToTheAimPoint) {
  // The curve gives the share of the height still left: half way, at z 4, the bullet should be at
  // 1.5.
  const auto curve = Platform::AnimationCurve::Linear(0.f, 1.f, 1.f, 0.f);
  const Vector3 start(0.f, 3.f, 0.f), aim(0.f, 0.f, 8.f);
  BattleRules::Flight f = BattleRules::Plan(start, aim);
  EXPECT_FLOAT_EQ(f.distanceXZ, 8.f);
  EXPECT_FLOAT_EQ(f.distanceY, 3.f);
  const float speed = 10.f, dt = 0.02f;
  Vector3 p = start;
  int steps = 0;
  float highest = p.y;
  // The cap keeps a flight that never lands from hanging the test. About 43 steps of 0.2 cover the
  // path of 8.54.
  while (!BattleRules::Landed(f, p) && steps < 1000) {
    Vector3 m = BattleRules::Step(f, p, speed, dt, curve);
    EXPECT_NEAR(glm::length(m), speed * dt, 1e-4f);
    // Height on the line from launch to aim, within one step.
    EXPECT_NEAR(p.y, 3.f * (1.f - p.z / 8.f), 0.25f) << "step " << steps;
    p += m;
    highest = std::max(highest, p.y);
    ++steps;
  }
  EXPECT_NEAR(p.z, 8.f, 0.25f);
  EXPECT_NEAR(p.y, 0.f, 0.01f);
  EXPECT_NEAR(p.x, 0.f, 1e-4f);
  EXPECT_LE(highest, 3.f + 1e-4f);
  // About the planned path length at 10 units per second.
  EXPECT_NEAR(static_cast<float>(steps) * dt, std::sqrt(64.f + 9.f) / speed, 0.1f);
}

TEST(BattleRulesTest, AThrowStraightDownFallsWithoutDividingByZero) {
  const auto curve = Platform::AnimationCurve::Linear(0.f, 1.f, 1.f, 0.f);
  // Launch and aim share x and z, so the horizontal distance is zero. The step is then the whole 5
  // * 0.02 = 0.1 downwards.
  BattleRules::Flight f = BattleRules::Plan(Vector3(1.f, 2.f, 1.f), Vector3(1.f, 0.f, 1.f));
  Vector3 m = BattleRules::Step(f, Vector3(1.f, 2.f, 1.f), 5.f, 0.02f, curve);
  EXPECT_NEAR(m.y, -0.1f, 1e-5f);
  EXPECT_EQ(m.x, 0.f);
  EXPECT_EQ(m.z, 0.f);
}

}  // namespace

namespace {

TEST(BattleRulesTest, LandsOnTheGroundOrAtTheAimHeightOnceThereAndNotBefore) {
  BattleRules::Flight f = BattleRules::Plan(Vector3(0.f, 3.f, 0.f), Vector3(0.f, 0.f, 8.f));
  EXPECT_FALSE(BattleRules::Landed(f, Vector3(0.f, 0.005f, 7.f))) << "skimming before the aim";
  EXPECT_TRUE(BattleRules::Landed(f, Vector3(0.f, -0.01f, 7.f)));
  // Set by hand, as no steps are taken here. With the 8 units covered, a height of 0.005 counts as
  // landed, while 0.5 is still in the air.
  f.passedDistance = 8.f;
  EXPECT_TRUE(BattleRules::Landed(f, Vector3(0.f, 0.005f, 8.f)));
  EXPECT_FALSE(BattleRules::Landed(f, Vector3(0.f, 0.5f, 8.f)));
}

}  // namespace
