#pragma once
#include <limits>
#include <span>

#include "platform/core/Math.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"

namespace Platform {

class Collider;

// The queries and settings of the running engine's physics world.
//
// Queries take a layer mask, include triggers, skip disabled colliders and
// inactive objects, fill the caller's buffer up to its size and return the
// count. Overlaps come in creation order of the colliders (so a short buffer
// keeps the oldest); rays nearest first (ties in creation order). Touching
// counts as overlapping. A ray that starts inside a collider does not hit it.
// They see colliders as the last physics step left them (see SyncTransforms).
class Physics {
 public:
  static constexpr int AllLayers = LayerMask::Everything;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  static int OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                   int layerMask = AllLayers);
  static int OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                                const Quaternion& orientation = Identity(), int layerMask = AllLayers);

  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo,
                      float maxDistance = Infinity, int layerMask = AllLayers);
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                      int layerMask = AllLayers);
  static int RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                             float maxDistance = Infinity, int layerMask = AllLayers);
  // A ray from start towards end over their distance.
  static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hitInfo, int layerMask = AllLayers);
  static bool Linecast(const Vector3& start, const Vector3& end, int layerMask = AllLayers);

  // The layer collision matrix: whether contacts between two layers are
  // ignored (queries use masks, not the matrix).
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  // Brings the world up to the transforms as they are now, for queries made
  // between steps after moving things.
  static void SyncTransforms();
};

}  // namespace Platform
