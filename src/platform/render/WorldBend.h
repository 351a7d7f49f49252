#pragma once
// The curved-world displacement, shared by the CPU (culling, and the bend
// controller later) and the vertex shader, which spells out the same formula.
// No GL here on purpose.
#include "platform/core/Math.h"

namespace Platform {

// Values of the bend uniform block: the pivot the world curves around and how
// fast the horizon drops (world units of drop per squared unit of distance).
struct WorldBendParams {
  Vector3 pivot{0.f};
  float strength = 0.f;
};

namespace WorldBend {

// A world point moved down by strength times its squared ground distance
// from the pivot.
inline Vector3 BendPoint(const WorldBendParams& b, const Vector3& p) {
  const float dx = p.x - b.pivot.x, dz = p.z - b.pivot.z;
  return {p.x, p.y - b.strength * (dx * dx + dz * dz), p.z};
}

// How far the bend lowers a point.
inline float Drop(const WorldBendParams& b, const Vector3& p) {
  const float dx = p.x - b.pivot.x, dz = p.z - b.pivot.z;
  return b.strength * (dx * dx + dz * dz);
}

// A surface normal carried through the displacement (inverse transpose of
// its Jacobian), so lighting follows the curve.
inline Vector3 BendNormal(const WorldBendParams& b, const Vector3& p, const Vector3& n) {
  const float dx = p.x - b.pivot.x, dz = p.z - b.pivot.z;
  return SafeNormalize(Vector3(n.x + 2.f * b.strength * dx * n.y, n.y, n.z + 2.f * b.strength * dz * n.y));
}

// The bend the renderer uses this frame. The bend controller writes it.
const WorldBendParams& Current();
void Set(const WorldBendParams& params);
void Reset();

}  // namespace WorldBend
}  // namespace Platform
