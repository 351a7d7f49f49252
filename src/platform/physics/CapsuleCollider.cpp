/*
 * Turns radius, height and transform into a world capsule given by two cap centres and a radius.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/physics/WorldShape.h"

namespace Platform {

void CapsuleCollider::SetRadius(float radius) {
  _radius = std::max(0.f, radius);
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  _height = std::max(0.f, height);
  ShapeChanged();
}

WorldShape CapsuleCollider::ComputeWorldShape() const {
  const Transform& t = transform();
  const Vector3 s = glm::abs(t.lossyScale());
  const float r = _radius * std::max(s.x, s.z);
  // Half the distance between cap centres: height 2 and radius 0.5 at unit scale give 0.5. A
  // height below the diameter clamps to 0, leaving a sphere.
  const float half = std::max(0.f, 0.5f * _height * s.y - r);
  const Vector3 c = t.TransformPoint(center());
  const Vector3 up = glm::normalize(t.rotation() * Vec3::up);
  return WorldShape::Capsule(c - up * half, c + up * half, r);
}

}  // namespace Platform
