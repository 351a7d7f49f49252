/*
 * Works out aiming and the flight of a thrown bullet from plain values. Plan fixes the horizontal
 * direction, distance and target height once; each Step then returns a move and adds its
 * horizontal part to passedDistance. Landed and LandingPoint read that progress, so the same
 * Flight must go through every step of a throw.
 */
#include "match/BattleRules.h"

#include <algorithm>

#include "platform/core/AnimationCurve.h"

namespace Battle {

using Platform::Vector3;

namespace {
// Below this length a direction cannot be had by division, so Plan uses zero and Step takes the
// progress as 1.
constexpr float kNoDistance = 1e-5f;
constexpr float kArrived = 0.01f;
}  // namespace

bool BattleRules::InShootingCone(const Vector3& gunPosition, const Vector3& gunForward, const Vector3& target,
                                 float range, float halfAngle) {
  const Vector3 d(target.x - gunPosition.x, 0.f, target.z - gunPosition.z);
  if (glm::length(d) > range) return false;
  return Platform::Angle(gunForward, d) <= halfAngle;
}

Vector3 BattleRules::AimPoint(const Vector3& target, const Vector3& direction, float speed, float flightTime) {
  return target + direction * speed * flightTime;
}

float BattleRules::BulletSpeed(const Vector3& from, const Vector3& to, float flightTime) {
  return flightTime > 0.f ? glm::length(to - from) / flightTime : 0.f;
}

BattleRules::Flight BattleRules::Plan(const Vector3& start, const Vector3& aim) {
  Flight f;
  const Vector3 d(aim.x - start.x, 0.f, aim.z - start.z);
  f.distanceXZ = glm::length(d);
  f.dir = f.distanceXZ > kNoDistance ? d / f.distanceXZ : Vector3(0.f);
  f.destY = aim.y;
  f.distanceY = std::abs(aim.y - start.y);
  return f;
}

Vector3 BattleRules::LandingPoint(const Flight& flight, const Vector3& position) {
  // The last step may overshoot; with 10 planned and 10.3 passed, the clamp gives 0 instead of a
  // point behind the bullet.
  const float left = std::max(0.f, flight.distanceXZ - flight.passedDistance);
  return Vector3(position.x + flight.dir.x * left, flight.destY, position.z + flight.dir.z * left);
}

bool BattleRules::Landed(const Flight& flight, const Vector3& position) {
  if (position.y <= 0.f) return true;
  return flight.passedDistance >= flight.distanceXZ && position.y <= flight.destY + kArrived;
}

Vector3 BattleRules::Step(Flight& flight, const Vector3& position, float speed, float dt,
                          const Platform::AnimationCurve& heightByProgress) {
  const Vector3 h = flight.dir * speed * dt;
  const float progress =
      flight.distanceXZ > kNoDistance ? (glm::length(h) + flight.passedDistance) / flight.distanceXZ : 1.f;
  const float c = heightByProgress.Evaluate(progress);
  const Vector3 wanted(position.x + h.x, flight.destY + c * flight.distanceY, position.z + h.z);
  // The move is cut to speed * dt along the slope, so it covers less ground when the height
  // changes. With a step of 1 and a wanted offset of 1 ahead and 0.2 down, passedDistance grows by
  // about 0.98.
  const Vector3 move = Platform::SafeNormalize(wanted - position) * speed * dt;
  flight.passedDistance += glm::length(Vector3(move.x, 0.f, move.z));
  return move;
}

}  // namespace Battle
