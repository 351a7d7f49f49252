#pragma once
#include <vector>

#include "platform/core/Math.h"

namespace Dashers {

// The dasher's arithmetic, kept free of scene state so each rule can be
// checked on its own: eating test, gain from a consumed dasher, steering and
// push-away, the bounce off obstacles.
class DasherRules {
 public:
  // Food that is no dasher only needs to be consumable; a dasher must also be
  // strictly lighter.
  static bool CanConsume(bool foodIsDasher, bool foodCanBeConsumed, int foodMass, int eaterMass);

  // Two dashers at the mass limit can never part by growing, so there the
  // one that runs into the other eats it: the eater's run towards the other
  // (`eaterCloses`, its direction dotted with the way to the other) beats the
  // other's run back (`otherCloses`). Below the limit equals never eat.
  static bool EatsEqualAtTheLimit(int foodMass, int eaterMass, int massLimit, float eaterCloses, float otherCloses);

  // Mass gained from a dasher with victimTiles tiles: the share rounded half
  // to even, then at least 1 and at most the room left below the limit.
  static int GainFromDasher(int victimTiles, float share, int mass, int massLimit);

  // Drops the surplus from the front (top tiles) so that only the lowest
  // `keep` poses remain.
  static void KeepLowest(std::vector<Platform::Vector3>& positions, std::vector<Platform::Quaternion>& rotations,
                         int keep);

  static float FadePushAwayForce(float force, float fadeSpeed, float dt);

  // Ground-plane unit direction (y dropped, normalised; zero stays zero).
  static Platform::Vector3 Flatten(const Platform::Vector3& v);

  // What one turning step aims at: `to` itself, or, when `to` is the opposite
  // of `from` or nearly so (where a straight-line step would not turn, or
  // would barely), the side of `from` that `to` leans to, so the turn goes
  // round at the usual rate.
  static Platform::Vector3 TurnTarget(const Platform::Vector3& from, const Platform::Vector3& to);

  // The smoothed run direction after one step, normalised.
  static Platform::Vector3 InterpolateDirection(const Platform::Vector3& current, const Platform::Vector3& desired,
                                                float rate, float dt, bool interpolate);

  // The body's new forward: a straight-line step of at most rate * dt towards
  // the run direction (not a rotation by an angle).
  static Platform::Vector3 TurnForward(const Platform::Vector3& forward, const Platform::Vector3& direction, float rate,
                                       float dt);

  static Platform::Vector3 Velocity(const Platform::Vector3& pushDir, float pushForce,
                                    const Platform::Vector3& direction, float speed);

  // Where an obstacle sends a dasher: along its left or right when it runs
  // nearly straight into the contact normal, otherwise its forward reflected
  // about the flattened normal. y is always 0.
  static Platform::Vector3 BounceDirection(const Platform::Vector3& contactNormal, const Platform::Vector3& forward,
                                           const Platform::Vector3& right);

  static constexpr float kBounceSideAngle = 25.f;
  static constexpr float kOppositeDot = -0.99f;  // about 172 degrees apart
};

}  // namespace Dashers
