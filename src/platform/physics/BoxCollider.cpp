/*
 * Builds an oriented world box from centre, size and transform, passing half extents; absolute
 * values keep negative sizes or mirrored scales positive.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/Transform.h"
#include "platform/physics/WorldShape.h"

namespace Platform {

void BoxCollider::SetSize(const Vector3& size) {
  _size = glm::abs(size);
  ShapeChanged();
}

WorldShape BoxCollider::ComputeWorldShape() const {
  const Transform& t = transform();
  return WorldShape::Box(t.TransformPoint(center()), t.rotation(), _size * 0.5f * glm::abs(t.lossyScale()));
}

}  // namespace Platform
