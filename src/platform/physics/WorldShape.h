#pragma once
#include <cstdint>

#include "platform/core/Math.h"

namespace Platform {

// Axis-aligned box by its corners; touching boxes intersect.
struct Aabb {
  Vector3 min{0.f};
  Vector3 max{0.f};

  bool Intersects(const Aabb& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
           max.z >= o.min.z;
  }
  Aabb Expanded(float by) const { return {min - Vector3(by), max + Vector3(by)}; }
  Aabb Union(const Aabb& o) const { return {glm::min(min, o.min), glm::max(max, o.max)}; }
  // Whether the segment origin + t * dir, t in [0, maxDistance], meets the box.
  bool HitBySegment(const Vector3& origin, const Vector3& dir, float maxDistance) const;
};

enum class ShapeType : std::uint8_t { Sphere, Capsule, Box };

// How two shapes stand to each other: separation is negative by the depth
// when they overlap and zero when they touch; normal points from the second
// shape towards the first (the way the first must move to get out); point
// lies between the two surfaces where they meet.
struct ShapeContact {
  float separation = 0.f;
  Vector3 normal{0.f, 1.f, 0.f};
  Vector3 point{0.f};
};

// A collider's shape placed in the world. Sphere: centre p0 and radius.
// Capsule: the segment p0-p1 inflated by radius. Box: centre p0, unit axes
// and half extents along them.
struct WorldShape {
  ShapeType type = ShapeType::Sphere;
  Vector3 p0{0.f};
  Vector3 p1{0.f};
  float radius = 0.f;
  Vector3 axis[3] = {Vec3::right, Vec3::up, Vec3::forward};
  Vector3 halfExtents{0.f};

  static WorldShape Sphere(const Vector3& centre, float radius);
  static WorldShape Capsule(const Vector3& a, const Vector3& b, float radius);
  static WorldShape Box(const Vector3& centre, const Quaternion& rotation, const Vector3& halfExtents);

  Aabb Bounds() const;
  // Smallest half size: how far the shape may move in one go without
  // passing through something.
  float Thickness() const;

  // Exact tests, no margins; touching counts as overlapping.
  static ShapeContact Separation(const WorldShape& a, const WorldShape& b);
  // The same verdict as Separation(a, b).separation <= 0, done cheaper.
  static bool Overlaps(const WorldShape& a, const WorldShape& b);

  // Where a ray (unit direction) enters the shape within maxDistance. A ray
  // that starts strictly inside misses, as engines do; one that starts on the
  // surface and goes in hits at distance 0.
  bool Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, float& distance, Vector3& normal) const;

  Vector3 ToLocal(const Vector3& world) const;  // boxes: into the box frame
  Vector3 ToWorld(const Vector3& local) const;  // boxes: out of the box frame
  Vector3 ClosestPointOnBox(const Vector3& world) const;
};

}  // namespace Platform
