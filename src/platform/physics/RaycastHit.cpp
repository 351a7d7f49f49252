/*
 * Looks up body and transform through the collider at each call, so the hit stores neither, and a
 * hit without a collider gives null for both.
 */
#include "platform/physics/RaycastHit.h"

#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace Platform {

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

Transform* RaycastHit::transform() const {
  if (!collider) return nullptr;
  Rigidbody* body = collider->attachedRigidbody();
  return body ? &body->transform() : &collider->transform();
}

}  // namespace Platform
