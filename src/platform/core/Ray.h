#pragma once
#include "platform/core/Math.h"

namespace Platform {

// A half-line: origin and unit direction.
struct Ray {
  Vector3 origin{0.f};
  Vector3 direction{0.f, 0.f, 1.f};

  Ray() = default;
  Ray(const Vector3& o, const Vector3& d) : origin(o), direction(SafeNormalize(d)) {}
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Platform
