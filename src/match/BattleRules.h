#pragma once
#include "platform/core/Math.h"

namespace Platform {
class AnimationCurve;
}

namespace Battle {

// The gun's and the bullet's arithmetic, free of scene state.
class BattleRules {
 public:
  // Whether a target lies within `range` on the ground plane and within
  // `halfAngle` degrees of the gun's forward (the forward keeps its height).
  // A target right at the gun counts as in front.
  static bool InShootingCone(const Platform::Vector3& gunPosition, const Platform::Vector3& gunForward,
                             const Platform::Vector3& target, float range, float halfAngle);

  // Where the target will be after the flight: its position moved along its
  // facing at its speed for the flight time.
  static Platform::Vector3 AimPoint(const Platform::Vector3& target, const Platform::Vector3& direction, float speed,
                                    float flightTime);

  // The speed that covers the straight distance in the flight time (0 for a
  // flight time of 0 or less).
  static float BulletSpeed(const Platform::Vector3& from, const Platform::Vector3& to, float flightTime);

  // A thrown bullet's plan, set when it is thrown.
  struct Flight {
    Platform::Vector3 dir{0.f};  // horizontal unit direction (zero when thrown straight down)
    float distanceXZ = 0.f;
    float distanceY = 0.f;
    float destY = 0.f;
    float passedDistance = 0.f;
  };
  static Flight Plan(const Platform::Vector3& start, const Platform::Vector3& aim);
  // Where a bullet now at `position` comes down: the rest of its planned
  // horizontal distance ahead, at the aim's height.
  static Platform::Vector3 LandingPoint(const Flight& flight, const Platform::Vector3& position);

  // Down on the ground (height 0 or less), or at the aim's height once the
  // planned horizontal distance is covered: near the ground the arc would
  // otherwise skim along it without ever reaching it.
  static bool Landed(const Flight& flight, const Platform::Vector3& position);

  // One flight step from `position`: the move (length speed * dt, towards the
  // point the height curve asks for) and the horizontal progress it adds to
  // the plan. A plan with no horizontal distance counts as already there, so
  // the bullet drops straight to the aim height.
  static Platform::Vector3 Step(Flight& flight, const Platform::Vector3& position, float speed, float dt,
                                const Platform::AnimationCurve& heightByProgress);
};

}  // namespace Battle
