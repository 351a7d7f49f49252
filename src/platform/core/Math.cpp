/*
 * Builds, splits and blends rotations, and blends colours. Near-zero directions, parallel axes and
 * cosines rounded past 1 are caught before they can produce NaN.
 */
#include "platform/core/Math.h"

#include <glm/mat3x3.hpp>

namespace Platform {

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = SafeNormalize(forward);
  if (f == Vec3::zero) return Identity();
  Vector3 r = glm::cross(up, f);
  // Parallel up and forward leave no right axis; when looking straight up, world forward stands
  // in.
  if (glm::length(r) < 1e-6f) r = glm::cross(std::fabs(f.y) < 0.9f ? Vec3::up : Vec3::forward, f);
  r = glm::normalize(r);
  Vector3 u = glm::cross(f, r);
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Vector3 EulerAngles(const Quaternion& q) {
  // Inverse of Ry * Rx * Rz.
  glm::mat3 m = glm::mat3_cast(q);
  // The forward column's y is minus the sine of x.
  float sx = -m[2][1];
  sx = Mathf::Clamp(sx, -1.f, 1.f);
  float x = std::asin(sx), y, z;
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // At x = ±90 degrees, y and z turn about the same line, so z is fixed at 0 and y takes the
    // whole turn.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.f;
  }
  auto wrap = [](float rad) {
    float d = rad * Mathf::Rad2Deg;
    d = std::fmod(d, 360.f);
    // -90 becomes 270.
    return d < 0.f ? d + 360.f : d;
  };
  return {wrap(x), wrap(y), wrap(z)};
}

float Angle(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation, hence the absolute value.
  float d = std::fmin(std::fabs(glm::dot(a, b)), 1.f);
  return d > 1.f - 1e-6f ? 0.f : std::acos(d) * 2.f * Mathf::Rad2Deg;
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return glm::normalize(glm::slerp(a, b, Mathf::Clamp01(t)));
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.f) return to;
  // 90 degrees apart with a 30 degree limit gives a third of the way.
  return glm::normalize(glm::slerp(from, to, std::fmin(1.f, maxDegrees / angle)));
}

Color LerpColor(const Color& a, const Color& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

}  // namespace Platform
