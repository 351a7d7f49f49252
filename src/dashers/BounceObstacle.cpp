/*
 * Turns a collision with a dasher into a bounce: the first contact's normal and the dasher's own
 * axes give one direction, used both for its push and for its new heading.
 */
#include "dashers/BounceObstacle.h"

#include "dashers/Dasher.h"
#include "dashers/DasherRules.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision.h"

namespace Obstacles {

void BounceObstacle::OnCollisionEnter(const Platform::Collision& collision) {
  if (collision.contactCount < 1) return;
  auto* dasher = collision.transform().GetComponent<Dashers::Dasher>();
  if (!dasher) return;
  // The normal points out of the dasher into the obstacle.
  const Platform::Transform& t = dasher->Transform();
  Platform::Vector3 direction =
      Dashers::DasherRules::BounceDirection(collision.GetContact(0).normal, t.forward(), t.right());
  dasher->SetPushAwayForce(direction, _pushAwayForce);
  // Forced, so that the dasher does not first blend out of its old heading.
  dasher->ForceSetMoveDirection(direction);
}

}  // namespace Obstacles
