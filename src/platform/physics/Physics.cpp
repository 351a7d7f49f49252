/*
 * Passes each static call on to the physics world of the running engine, looked up afresh every
 * time. Queries and SyncTransforms only look for a world and answer zero, false or nothing when
 * there is none. IgnoreLayerCollision instead creates the world if needed, because a setting must
 * have somewhere to stay. Linecasts and the overloads without a hit reduce to the full Raycast.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"

namespace Platform {

int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results, int layerMask) {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world ? world->OverlapSphere(position, radius, results, layerMask) : 0;
}

int Physics::OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                                const Quaternion& orientation, int layerMask) {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world ? world->OverlapBox(center, halfExtents, orientation, results, layerMask) : 0;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo, float maxDistance,
                      int layerMask) {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world && world->RaycastNearest(origin, direction, maxDistance, hitInfo, layerMask);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask) {
  RaycastHit unused;
  return Raycast(origin, direction, unused, maxDistance, layerMask);
}

int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                             float maxDistance, int layerMask) {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world ? world->Raycast(origin, direction, maxDistance, results, layerMask) : 0;
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hitInfo, int layerMask) {
  const Vector3 d = end - start;
  const float len = glm::length(d);
  // The negated test turns away a NaN length as well as zero, before the division below.
  if (!(len > 0.f)) return false;
  // From (0, 0, 0) to (0, 0, 4) this casts along (0, 0, 1) with a limit of 4, so colliders beyond
  // end are not hit.
  return Raycast(start, d / len, hitInfo, len, layerMask);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, int layerMask) {
  RaycastHit unused;
  return Linecast(start, end, unused, layerMask);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (PhysicsWorld* world = PhysicsWorld::Acquire()) world->IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world && world->GetIgnoreLayerCollision(layer1, layer2);
}

void Physics::SyncTransforms() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->SyncTransforms();
}

}  // namespace Platform
