/*
 * Ties a collider's life to the physics world: enabling registers it, disabling gives up its slot,
 * and destruction ends the pairs still naming it. Setters tell the world only while the collider
 * holds a slot, because registering reads the shape and the trigger flag afresh.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WorldShape.h"

namespace Platform {

Collider::~Collider() {
  // Leaving through OnDisable and OnDestroy is the normal way; this only
  // guards against a collider freed without them.
  if (_world && _slot >= 0) {
    // Frees the slot, then drops the pairs without callbacks.
    _world->Unregister(*this);
    _world->PurgeSilently(this);
  }
}

void Collider::SetCenter(const Vector3& center) {
  _center = center;
  ShapeChanged();
}

void Collider::SetIsTrigger(bool trigger) {
  if (trigger == _isTrigger) return;
  _isTrigger = trigger;
  if (_world && _slot >= 0) _world->TriggerChanged(*this);
}

void Collider::ShapeChanged() {
  if (_world && _slot >= 0) _world->RefreshShape(*this);
}

Bounds Collider::bounds() const {
  const Aabb box = ComputeWorldShape().Bounds();
  Bounds b;
  b.SetMinMax(box.min, box.max);
  return b;
}

Rigidbody* Collider::attachedRigidbody() const {
  if (_world && _slot >= 0) return _world->BodyOf(*this);
  return gameObject().GetComponentInParent<Rigidbody>();
}

void Collider::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Acquire()) world->Register(*this);
}

void Collider::OnDisable() {
  // Unregister leaves _world set, so OnDestroy can still reach the world whose pairs name this
  // collider.
  if (_world && _slot >= 0) _world->Unregister(*this);
}

void Collider::OnDestroy() {
  if (_world) _world->Depart(*this, gameObject().scene().IsTearingDown());
}

}  // namespace Platform
