#pragma once
#include <array>

#include "platform/core/Math.h"

namespace Platform {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// One point where two solid colliders meet. The normal points out of the
// other collider towards this one; separation is negative by the depth found
// before the bodies were pushed apart, zero when they just touch.
struct ContactPoint {
  Vector3 point{0.f};
  Vector3 normal{0.f, 1.f, 0.f};
  float separation = 0.f;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What a component hears in OnCollisionEnter/Exit: the collider it touches,
// that collider's body, and the contacts (none on exit).
struct Collision {
  static constexpr int kMaxContacts = 4;

  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // its body, or null for a static collider
  Vector3 relativeVelocity{0.f};   // other body's velocity minus ours
  int contactCount = 0;
  std::array<ContactPoint, kMaxContacts> contacts{};

  const ContactPoint& GetContact(int index) const { return contacts[static_cast<std::size_t>(index)]; }
  // The other collider's object, and the transform of its body (or of the
  // collider when it has none), as engines report them.
  GameObject& gameObject() const;
  Transform& transform() const;
};

}  // namespace Platform
