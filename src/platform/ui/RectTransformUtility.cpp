/*
 * Finds where a screen point lands on a widget's plane and tests it in the widget's local space,
 * so rotated and scaled rectangles need no special case.
 */
#include "platform/ui/RectTransformUtility.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                              const Camera* /*camera*/, Vector2& localPoint) {
  // A ray from the screen point into the screen (+z) meets the rectangle's plane.
  const glm::mat4& m = rect.transform().localToWorldMatrix();
  const Vector3 origin(m[3]);
  const Vector3 normal = glm::cross(Vector3(m[0]), Vector3(m[1]));
  const float facing = normal.z;
  // The normal's z is the divisor below. It nears zero when the plane is edge-on or when the x or
  // y scale collapses.
  if (std::fabs(facing) < 1e-8f) return false;
  const Vector3 start(screenPoint.x, screenPoint.y, 0.f);
  // For an unrotated rectangle at z = 5 the normal is (0, 0, 1), so t is 5.
  const float t = glm::dot(origin - start, normal) / facing;
  const Vector3 hit = start + Vector3(0.f, 0.f, t);
  localPoint = Vector2(rect.worldToLocalMatrix() * glm::vec4(hit, 1.f));
  // A zero z scale can pass the facing test yet leave the matrix without an inverse; the
  // non-finite result is refused here.
  return std::isfinite(localPoint.x) && std::isfinite(localPoint.y);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint,
                                                        const Camera* camera) {
  Vector2 local;
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && rect.rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* /*camera*/, const Vector3& world) {
  return Vector2(world);
}

}  // namespace Platform
