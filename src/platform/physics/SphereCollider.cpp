/*
 * Keeps the radius at zero or above and places the sphere in the world; radius 0.5 under scale (1,
 * -3, 2) becomes 1.5.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/physics/WorldShape.h"

namespace Platform {

void SphereCollider::SetRadius(float radius) {
  _radius = std::max(0.f, radius);
  ShapeChanged();
}

WorldShape SphereCollider::ComputeWorldShape() const {
  const Transform& t = transform();
  const Vector3 s = glm::abs(t.lossyScale());
  return WorldShape::Sphere(t.TransformPoint(center()), _radius * std::max(s.x, std::max(s.y, s.z)));
}

}  // namespace Platform
