/*
 * Works out eating and steering from plain values, keeping no state, so Dasher decides when to
 * call and what to store. Steering runs in two steps: TurnTarget picks a goal the blend can reach,
 * then the direction or the facing moves towards it.
 */
#include "dashers/DasherRules.h"

#include <algorithm>

namespace Dashers {

using Platform::Quaternion;
using Platform::Vector3;

bool DasherRules::CanConsume(bool foodIsDasher, bool foodCanBeConsumed, int foodMass, int eaterMass) {
  if (!foodCanBeConsumed) return false;
  return !foodIsDasher || foodMass < eaterMass;
}

bool DasherRules::EatsEqualAtTheLimit(int foodMass, int eaterMass, int massLimit, float eaterCloses,
                                      float otherCloses) {
  return foodMass == eaterMass && eaterMass >= massLimit && eaterCloses > otherCloses;
}

// The upper bound needs mass below massLimit, which the caller checks. With 15 rounded tiles at
// mass 90 of 100 the gain is 10; a victim with no tiles still gives 1.
int DasherRules::GainFromDasher(int victimTiles, float share, int mass, int massLimit) {
  int gain = Platform::Mathf::RoundToInt(static_cast<float>(victimTiles) * share);
  return Platform::Mathf::Clamp(gain, 1, massLimit - mass);
}

// Cuts from the front, so 30 entries with keep 10 lose the first 20.
void DasherRules::KeepLowest(std::vector<Vector3>& positions, std::vector<Quaternion>& rotations, int keep) {
  if (keep < 0) keep = 0;
  auto surplus = [keep](std::size_t size) {
    return size > static_cast<std::size_t>(keep) ? size - static_cast<std::size_t>(keep) : 0;
  };
  positions.erase(positions.begin(), positions.begin() + static_cast<std::ptrdiff_t>(surplus(positions.size())));
  rotations.erase(rotations.begin(), rotations.begin() + static_cast<std::ptrdiff_t>(surplus(rotations.size())));
}

float DasherRules::FadePushAwayForce(float force, float fadeSpeed, float dt) {
  return std::max(0.f, force - fadeSpeed * dt);
}

Vector3 DasherRules::Flatten(const Vector3& v) { return Platform::SafeNormalize(Vector3(v.x, 0.f, v.z)); }

// Blending towards a direct opposite would pass through zero and never pick a side, so a sideways
// goal is used first. From (0,0,1) to (0,0,-1) it is (1,0,0).
Vector3 DasherRules::TurnTarget(const Vector3& from, const Vector3& to) {
  if (glm::dot(from, to) > kOppositeDot) return to;
  const Vector3 right = Platform::SafeNormalize(Vector3(from.z, 0.f, -from.x));
  if (glm::dot(right, right) == 0.f) return to;
  // The side `to` leans to; the right one when it leans to neither.
  return glm::dot(to, right) < 0.f ? -right : right;
}

Vector3 DasherRules::InterpolateDirection(const Vector3& current, const Vector3& desired, float rate, float dt,
                                          bool interpolate) {
  if (!interpolate) return Platform::SafeNormalize(desired);
  const Vector3 target = TurnTarget(current, desired);
  // A rate of 12 over 0.02 s closes 0.24 of the gap; the clamp stops a long step from
  // overshooting.
  return Platform::SafeNormalize(current + (target - current) * Platform::Mathf::Clamp01(rate * dt));
}

Vector3 DasherRules::TurnForward(const Vector3& forward, const Vector3& direction, float rate, float dt) {
  // Moves by at most rate * dt, not by a share of the gap.
  return Platform::MoveTowards(forward, TurnTarget(forward, direction), rate * dt);
}

Vector3 DasherRules::Velocity(const Vector3& pushDir, float pushForce, const Vector3& direction, float speed) {
  return pushDir * pushForce + direction * speed;
}

// When mirrored, forward (0,0,1) on normal (0,0,-1) comes straight back.
Vector3 DasherRules::BounceDirection(const Vector3& contactNormal, const Vector3& forward, const Vector3& right) {
  Vector3 normal(contactNormal.x, 0.f, contactNormal.z);
  float angle = Platform::SignedAngle(normal, forward, Platform::Vec3::up);
  Vector3 dir;
  if (angle > -kBounceSideAngle && angle < 0.f)
    dir = -right;
  else if (angle > 0.f && angle < kBounceSideAngle)
    dir = right;
  else
    dir = forward - 2.f * glm::dot(normal, forward) * normal;
  dir.y = 0.f;
  return dir;
}

}  // namespace Dashers
