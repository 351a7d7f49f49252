#pragma once
#include "platform/core/Math.h"

namespace Platform {

class Collider;
class Rigidbody;
class Transform;

// Where a ray met a collider.
struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point{0.f};
  Vector3 normal{0.f};
  float distance = 0.f;

  // The collider's body, or null.
  Rigidbody* rigidbody() const;
  // The body's transform, or the collider's when it has no body.
  Transform* transform() const;
};

}  // namespace Platform
