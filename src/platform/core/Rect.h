/*
 * A plain rectangle value that works out its far corner and centre from position and size when
 * asked.
 */
#pragma once
#include "platform/core/Math.h"

namespace Platform {

// Axis-aligned rectangle: position of its minimum corner and its size.
struct Rect {
  float x = 0.f, y = 0.f, width = 0.f, height = 0.f;

  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vector2 size() const { return {width, height}; }
  // Edges count as inside; a negative width or height contains nothing.
  bool Contains(const Vector2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  // Exact comparison, without tolerance.
  bool operator==(const Rect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

}  // namespace Platform
