#pragma once
#include "platform/core/Math.h"

namespace Platform {

class Camera;
class RectTransform;

// Conversions between screen points and widget rectangles. All canvases are
// screen overlays, whose world space is screen pixels: the camera argument
// exists for callers written for camera-rendered canvases and is not used.
class RectTransformUtility {
 public:
  // The point of the rectangle's local space (pivot at the origin) under a
  // screen point, found on the rectangle's plane. False when the rectangle is
  // seen edge-on (or scaled to nothing) and no point can be found.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                 const Camera* camera, Vector2& localPoint);
  // Whether the screen point falls inside the rectangle.
  static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint,
                                           const Camera* camera = nullptr);
  // The screen point of a world point (identity for overlay canvases).
  static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& world);
};

}  // namespace Platform
