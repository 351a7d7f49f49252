/*
 * Ties a body to its physics world. Direct pose access goes straight to the transform, while
 * requested moves are stored here and queued for the step. Enabling joins the world, and later
 * changes are reported only while registered.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"

namespace Platform {

Rigidbody::~Rigidbody() {
  if (_world && _registered) {
    _world->Unregister(*this);
    _world->PurgeSilently(this);
  }
}

Vector3 Rigidbody::position() const { return transform().position(); }
void Rigidbody::SetPosition(const Vector3& p) { transform().SetPosition(p); }
Quaternion Rigidbody::rotation() const { return transform().rotation(); }
void Rigidbody::SetRotation(const Quaternion& r) { transform().SetRotation(r); }

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (kinematic == _isKinematic) return;
  // Set before the world is told, so that it reads the new value.
  _isKinematic = kinematic;
  if (_world && _registered) _world->KinematicChanged(*this);
}

void Rigidbody::MovePosition(const Vector3& p) {
  // A later request overwrites this one; rotation has its own flag, so either can be requested
  // alone.
  _targetPosition = p;
  _hasTargetPosition = true;
  if (_world && _registered) _world->QueueMove(*this);
}

void Rigidbody::MoveRotation(const Quaternion& r) {
  // Scaled input is accepted: w = 2 alone becomes w = 1.
  _targetRotation = glm::normalize(r);
  _hasTargetRotation = true;
  if (_world && _registered) _world->QueueMove(*this);
}

void Rigidbody::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Acquire()) world->Register(*this);
}

void Rigidbody::OnDisable() {
  if (_world && _registered) _world->Unregister(*this);
}

void Rigidbody::OnDestroy() {
  // Skips the registered check, so a body already disabled still departs.
  if (_world) _world->Depart(*this, gameObject().scene().IsTearingDown());
}

}  // namespace Platform
