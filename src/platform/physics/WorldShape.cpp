/*
 * Measures how spheres, capsules and boxes stand to each other in the world and where rays enter
 * them. A sphere or capsule is handled as a core segment p0-p1 plus a radius, so two of them come
 * down to the closest points of two segments, and one against a box to the point of its core
 * nearest the box, found in the box's own frame. Two boxes go through a separating-axis search.
 * Separation and Overlaps branch over the same shape pairs and lean on the same helpers, so a
 * change to one has to be matched in the other. No state is kept between calls.
 */
#include "platform/physics/WorldShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// Below this the two closest points coincide and give no direction.
constexpr float kDegenerate = 1e-5f;

float Dot(const Vector3& a, const Vector3& b) { return glm::dot(a, b); }

// Closest points between segments p1-q1 and p2-q2 (either may be a point).
void ClosestSegmentSegment(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2, Vector3& c1,
                           Vector3& c2) {
  // The points are p1 + s d1 and p2 + t d2; setting the derivatives of their squared distance to
  // zero gives two linear equations in s and t, built from these dot products.
  const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
  constexpr float eps = 1e-12f;
  float s = 0.f, t = 0.f;
  if (a <= eps && e <= eps) {
    c1 = p1;
    c2 = p2;
    return;
  }
  if (a <= eps) {
    // The first segment is a point, so this projects it onto the second: p1 = (3,0,0) against
    // (0,0,0)-(4,0,0) gives f = 12, e = 16, t = 0.75.
    t = Mathf::Clamp01(f / e);
  } else {
    const float c = Dot(d1, r);
    if (e <= eps) {
      s = Mathf::Clamp01(-c / a);
    } else {
      const float b = Dot(d1, d2);
      const float denom = a * e - b * b;
      // denom is a·e times the squared sine of the angle between the segments, hence a threshold
      // relative to a·e. Parallel segments have no single closest pair; s starts at 0 and the
      // clamping below still finds a valid one.
      s = denom > eps * a * e ? Mathf::Clamp01((b * f - c * e) / denom) : 0.f;
      // The best t for this s, not yet limited. When it falls off an end, t is pinned there and s
      // is solved again for that end, since the old s belonged to a point outside the segment.
      t = (b * s + f) / e;
      if (t < 0.f) {
        t = 0.f;
        s = Mathf::Clamp01(-c / a);
      } else if (t > 1.f) {
        t = 1.f;
        s = Mathf::Clamp01((b - c) / a);
      }
    }
  }
  c1 = p1 + d1 * s;
  c2 = p2 + d2 * t;
}

// Squared distance from p to the box [-e, e] in the box's frame, 0 inside: p = (3,0,0) with e =
// (1,1,1) gives 4.
float OutsideSq(const Vector3& p, const Vector3& e) {
  float sum = 0.f;
  for (int i = 0; i < 3; ++i) {
    float o = std::fabs(p[i]) - e[i];
    if (o > 0.f) sum += o * o;
  }
  return sum;
}

// Parameter in [0, 1] of the point of o + t d nearest to the box [-e, e].
// The squared distance is convex and quadratic between the points where the
// segment crosses a face plane, so minimising each piece is exact.
float SegmentBoxParameter(const Vector3& o, const Vector3& d, const Vector3& e) {
  if (d == Vec3::zero) return 0.f;  // a sphere's core
  // Room for both ends plus at most two face crossings on each of three axes.
  float ts[8];
  int n = 0;
  ts[n++] = 0.f;
  ts[n++] = 1.f;
  for (int i = 0; i < 3; ++i) {
    // Motion parallel to a pair of faces never crosses them, and the division below would be by
    // zero.
    if (d[i] == 0.f) continue;
    for (float side : {-1.f, 1.f}) {
      float t = (side * e[i] - o[i]) / d[i];
      if (t > 0.f && t < 1.f) ts[n++] = t;
    }
  }
  std::sort(ts, ts + n);
  float bestT = 0.f, best = OutsideSq(o, e);
  for (int k = 0; k + 1 < n; ++k) {
    const float t0 = ts[k], t1 = ts[k + 1];
    // Equal crossings, as at a box corner, leave an empty piece.
    if (!(t1 > t0)) continue;
    // No face plane is crossed inside a piece, so its midpoint tells which faces the whole piece
    // lies beyond.
    const float tm = 0.5f * (t0 + t1);
    float A = 0.f, B = 0.f;
    for (int i = 0; i < 3; ++i) {
      const float x = o[i] + d[i] * tm;
      float c;
      if (x > e[i])
        c = o[i] - e[i];
      else if (x < -e[i])
        c = o[i] + e[i];
      else
        continue;
      // Each axis beyond a face adds (c + d t)² to the squared distance, so the sum is least at t
      // = -B / A.
      A += d[i] * d[i];
      B += d[i] * c;
    }
    // A is 0 when the distance does not change along the piece, and its start will do. With o =
    // (-3,2,0), d = (4,0,0), e = (1,1,1), the first piece [0, 0.5] has A = 16, B = -8, so t = 0.5
    // at squared distance 1; the second has A = 0 and does not improve on it.
    const float t = A > 0.f ? Mathf::Clamp(-B / A, t0, t1) : t0;
    const float v = OutsideSq(o + d * t, e);
    if (v < best) {
      best = v;
      bestT = t;
    }
  }
  const float v1 = OutsideSq(o + d, e);
  if (v1 < best) bestT = 1.f;
  return bestT;
}

bool IsRounded(const WorldShape& s) { return s.type != ShapeType::Box; }

// The gap is the distance between the cores less both radii: cores 1.2 apart with radii 0.5 and 1
// give -0.3.
ShapeContact RoundedVsRounded(const WorldShape& a, const WorldShape& b) {
  Vector3 ca, cb;
  ClosestSegmentSegment(a.p0, a.p1, b.p0, b.p1, ca, cb);
  const Vector3 d = ca - cb;
  const float len = glm::length(d);
  ShapeContact out;
  out.separation = len - a.radius - b.radius;
  if (len > kDegenerate) {
    out.normal = d / len;
  } else {
    // Touching or crossing cores give no direction, so the midpoints do; if those coincide too, a
    // fixed axis keeps the normal at unit length.
    Vector3 n = SafeNormalize((a.p0 + a.p1) * 0.5f - (b.p0 + b.p1) * 0.5f);
    out.normal = n == Vec3::zero ? Vec3::right : n;
  }
  // Halfway between the two surface points. The normal points towards a, so a's surface lies
  // against it and b's along it.
  out.point = ((ca - out.normal * a.radius) + (cb + out.normal * b.radius)) * 0.5f;
  return out;
}

// The first argument must be the rounded shape; the normal points from the box towards it.
ShapeContact RoundedVsBox(const WorldShape& a, const WorldShape& box) {
  const Vector3 l0 = box.ToLocal(a.p0), l1 = box.ToLocal(a.p1);
  const Vector3 e = box.halfExtents;
  const Vector3 d = l1 - l0;
  const float t = SegmentBoxParameter(l0, d, e);
  const Vector3 pl = l0 + d * t;
  // Clamping yields the box's nearest point, which is pl itself when the core reaches inside.
  const Vector3 ql = glm::clamp(pl, -e, e);
  const Vector3 diff = pl - ql;
  const float len = glm::length(diff);
  ShapeContact out;
  if (len > kDegenerate) {
    const Vector3 nLocal = diff / len;
    out.normal = glm::normalize(box.axis[0] * nLocal.x + box.axis[1] * nLocal.y + box.axis[2] * nLocal.z);
    out.separation = len - a.radius;
    const Vector3 onBox = box.ToWorld(ql);
    const Vector3 onCore = box.ToWorld(pl);
    out.point = (onBox + (onCore - out.normal * a.radius)) * 0.5f;
    return out;
  }
  // The core reaches into the box: leave through the face that needs the
  // shortest push.
  float best = kInf;
  int bestAxis = 0;
  float bestSign = 1.f;
  for (int i = 0; i < 3; ++i) {
    const float lo = std::min(l0[i], l1[i]), hi = std::max(l0[i], l1[i]);
    // Going up, the core's lowest end must clear +e; going down, its highest must clear -e. With e
    // = 1 and the core from -0.2 to 0.6, up costs 1.2 and down 1.6.
    const float up = e[i] - lo, down = hi + e[i];
    if (up < best) {
      best = up;
      bestAxis = i;
      bestSign = 1.f;
    }
    if (down < best) {
      best = down;
      bestAxis = i;
      bestSign = -1.f;
    }
  }
  out.separation = -(best + a.radius);
  out.normal = box.axis[bestAxis] * bestSign;
  // The core's deepest end, carried to the face it leaves by.
  Vector3 deep = (bestSign > 0.f) == (l0[bestAxis] <= l1[bestAxis]) ? l0 : l1;
  // The chosen end may stick out past the box on the other axes; clamping keeps the point on the
  // face.
  deep = glm::clamp(deep, -e, e);
  deep[bestAxis] = bestSign * e[bestAxis];
  out.point = box.ToWorld(deep);
  return out;
}

// The separating-axis search of two boxes: the largest gap along their face
// normals and (winning only clearly) their edge crossings, and the axis it
// lies along, from b towards a. Asked for a verdict only, it stops once a gap
// shows, as the largest can only grow from there.
template <bool kVerdictOnly>
float BoxGap(const WorldShape& a, const WorldShape& b, Vector3& bestN) {
  const Vector3 T = a.p0 - b.p0;
  float best = -kInf;
  // L must be of unit length for the gap to be a distance. Each box's reach along L is the sum of
  // its projected half extents: aligned boxes of half size 0.5 with centres 1.2 apart give 1.2 -
  // 0.5 - 0.5 = 0.2.
  auto test = [&](const Vector3& L, float bias) {
    float ra = 0.f, rb = 0.f;
    for (int k = 0; k < 3; ++k) {
      ra += a.halfExtents[k] * std::fabs(Dot(a.axis[k], L));
      rb += b.halfExtents[k] * std::fabs(Dot(b.axis[k], L));
    }
    const float dist = Dot(T, L);
    const float s = std::fabs(dist) - ra - rb;
    if (s > best + bias) {
      best = s;
      bestN = dist >= 0.f ? L : -L;
    }
  };
  for (int i = 0; i < 3; ++i) {
    test(a.axis[i], 0.f);
    if (kVerdictOnly && best > 0.f) return best;
  }
  for (int i = 0; i < 3; ++i) {
    test(b.axis[i], 0.f);
    if (kVerdictOnly && best > 0.f) return best;
  }
  // Edge axes only win clearly, which keeps face contacts steady.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      Vector3 L = glm::cross(a.axis[i], b.axis[j]);
      float len = glm::length(L);
      // Nearly parallel edges have no usable cross product; the face normals already cover that
      // case.
      if (len > 1e-5f) test(L / len, 1e-5f);
      if (kVerdictOnly && best > 0.f) return best;
    }
  return best;
}

ShapeContact BoxVsBox(const WorldShape& a, const WorldShape& b) {
  Vector3 bestN = Vec3::up;
  ShapeContact out;
  out.separation = BoxGap<false>(a, b, bestN);
  out.normal = bestN;
  // One representative point, midway between b's point nearest a's centre and a's point nearest
  // that.
  const Vector3 q = b.ClosestPointOnBox(a.p0);
  out.point = (q + a.ClosestPointOnBox(q)) * 0.5f;
  return out;
}

// Entry of a ray into a sphere; false when it misses or starts inside.
bool RaySphere(const Vector3& o, const Vector3& d, const Vector3& c, float r, float& t) {
  const Vector3 m = o - c;
  // d is a unit vector, so b is the signed distance along the ray from the sphere's centre,
  // negative while approaching. From (-5,0,0) along +x to a unit sphere at the origin, b = -5, q =
  // 0, disc = 1 and t = 5 - 1 = 4.
  const float b = Dot(m, d);
  const float cc = Dot(m, m) - r * r;
  if (cc < 0.f) return false;
  if (b > 0.f) return false;  // outside or on the surface, heading away
  // r² minus the squared distance of closest approach: b² − |m|² + r² would
  // cancel when the origin is far from a small sphere.
  const Vector3 q = m - d * b;
  const float disc = r * r - Dot(q, q);
  if (disc < 0.f) return false;
  t = -b - std::sqrt(disc);
  // Rounding can put a start on the surface slightly behind itself.
  if (t < 0.f) t = 0.f;
  return true;
}

}  // namespace

bool WorldShape::Overlaps(const WorldShape& a, const WorldShape& b) {
  if (IsRounded(a) && IsRounded(b)) {
    const float reach = a.radius + b.radius;
    if (a.type == ShapeType::Sphere && b.type == ShapeType::Sphere) {
      const Vector3 d = a.p0 - b.p0;
      // Comparing squares spares the square root.
      return Dot(d, d) <= reach * reach;
    }
    Vector3 ca, cb;
    ClosestSegmentSegment(a.p0, a.p1, b.p0, b.p1, ca, cb);
    return glm::length(ca - cb) <= reach;
  }
  if (IsRounded(a) || IsRounded(b)) {
    const WorldShape& r = IsRounded(a) ? a : b;
    const WorldShape& box = IsRounded(a) ? b : a;
    const Vector3 l0 = box.ToLocal(r.p0);
    const Vector3 d = box.ToLocal(r.p1) - l0;
    const float t = SegmentBoxParameter(l0, d, box.halfExtents);
    const Vector3 pl = l0 + d * t;
    // A core inside the box has distance 0, which passes for a radius of 0 too.
    return glm::length(pl - glm::clamp(pl, -box.halfExtents, box.halfExtents)) <= r.radius;
  }
  Vector3 axis{0.f};
  return BoxGap<true>(a, b, axis) <= 0.f;
}

// Narrows [0, maxDistance] to the part of the segment between each pair of faces in turn. A box
// from -1 to 1 and a ray from (-3,0,0) along +x leave [2, 4]. Since dir may have any length, t
// counts in multiples of it.
bool Aabb::HitBySegment(const Vector3& origin, const Vector3& dir, float maxDistance) const {
  float t0 = 0.f, t1 = maxDistance;
  for (int i = 0; i < 3; ++i) {
    if (dir[i] == 0.f) {
      if (origin[i] < min[i] || origin[i] > max[i]) return false;
      continue;
    }
    const float inv = 1.f / dir[i];
    float ta = (min[i] - origin[i]) * inv, tb = (max[i] - origin[i]) * inv;
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

WorldShape WorldShape::Sphere(const Vector3& centre, float radius) {
  WorldShape s;
  s.type = ShapeType::Sphere;
  // Equal ends let a sphere pass through the segment code as a point.
  s.p0 = s.p1 = centre;
  s.radius = radius;
  return s;
}

WorldShape WorldShape::Capsule(const Vector3& a, const Vector3& b, float radius) {
  WorldShape s;
  s.type = ShapeType::Capsule;
  s.p0 = a;
  s.p1 = b;
  s.radius = radius;
  return s;
}

WorldShape WorldShape::Box(const Vector3& centre, const Quaternion& rotation, const Vector3& halfExtents) {
  WorldShape s;
  s.type = ShapeType::Box;
  s.p0 = s.p1 = centre;
  // ToLocal and ToWorld need unit axes: the dot products there are coordinates only then.
  s.axis[0] = glm::normalize(rotation * Vec3::right);
  s.axis[1] = glm::normalize(rotation * Vec3::up);
  s.axis[2] = glm::normalize(rotation * Vec3::forward);
  // A negative half extent would turn the clamp ranges inside out.
  s.halfExtents = glm::abs(halfExtents);
  return s;
}

Aabb WorldShape::Bounds() const {
  if (type == ShapeType::Box) {
    Vector3 ext{0.f};
    // Each box axis adds its absolute share to every world axis: half size 1 turned by 45° reaches
    // 0.707 + 0.707 = 1.414.
    for (int i = 0; i < 3; ++i) ext += glm::abs(axis[i]) * halfExtents[i];
    return {p0 - ext, p0 + ext};
  }
  const Vector3 r(radius);
  return {glm::min(p0, p1) - r, glm::max(p0, p1) + r};
}

float WorldShape::Thickness() const {
  if (type == ShapeType::Box) return std::min(halfExtents.x, std::min(halfExtents.y, halfExtents.z));
  return radius;
}

Vector3 WorldShape::ToLocal(const Vector3& world) const {
  const Vector3 d = world - p0;
  return {Dot(d, axis[0]), Dot(d, axis[1]), Dot(d, axis[2])};
}

Vector3 WorldShape::ToWorld(const Vector3& local) const {
  return p0 + axis[0] * local.x + axis[1] * local.y + axis[2] * local.z;
}

Vector3 WorldShape::ClosestPointOnBox(const Vector3& world) const {
  return ToWorld(glm::clamp(ToLocal(world), -halfExtents, halfExtents));
}

ShapeContact WorldShape::Separation(const WorldShape& a, const WorldShape& b) {
  if (IsRounded(a) && IsRounded(b)) return RoundedVsRounded(a, b);
  if (IsRounded(a)) return RoundedVsBox(a, b);
  if (IsRounded(b)) {
    // The helper takes the rounded shape first, so the arguments swap and the normal turns back;
    // separation and point do not depend on the order.
    ShapeContact c = RoundedVsBox(b, a);
    c.normal = -c.normal;
    return c;
  }
  return BoxVsBox(a, b);
}

// distance and normal are written on a hit and left untouched on a miss.
bool WorldShape::Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, float& distance,
                         Vector3& normal) const {
  float t = kInf;
  if (type == ShapeType::Sphere) {
    if (!RaySphere(origin, dir, p0, radius, t) || t > maxDistance) return false;
    distance = t;
    normal = SafeNormalize(origin + dir * t - p0);
    return true;
  }
  if (type == ShapeType::Capsule) {
    Vector3 c1, c2;
    ClosestSegmentSegment(origin, origin, p0, p1, c1, c2);
    // Must precede the part tests: a ray starting in the middle of the capsule could otherwise
    // enter an end sphere and count as a hit. From outside, the earliest entry into any part is
    // the capsule's.
    if (glm::length(c1 - c2) < radius) return false;  // starts inside
    const Vector3 axisVec = p1 - p0;
    const float len = glm::length(axisVec);
    float best = kInf, ts;
    if (RaySphere(origin, dir, p0, radius, ts)) best = std::min(best, ts);
    if (len > 0.f && RaySphere(origin, dir, p1, radius, ts)) best = std::min(best, ts);
    if (len > 0.f) {
      const Vector3 u = axisVec / len;
      const Vector3 w = origin - p0;
      // Without their components along the axis, ray and cylinder become a line and a circle.
      const Vector3 dp = dir - u * Dot(dir, u);
      const Vector3 wp = w - u * Dot(w, u);
      const float A = Dot(dp, dp), B = Dot(wp, dp), C = Dot(wp, wp) - radius * radius;
      // A near 0 means a ray along the axis, which can enter through the end spheres alone. C
      // below 0 means a start within the endless cylinder but past an end, again a matter for the
      // spheres.
      if (A > 1e-12f && C >= 0.f && B <= 0.f) {
        // B² − A·C in a form that does not cancel far from a thin cylinder.
        const Vector3 q = wp - dp * (B / A);
        const float disc = A * (radius * radius - Dot(q, q));
        if (disc >= 0.f) {
          float tc = (-B - std::sqrt(disc)) / A;
          if (tc < 0.f) tc = 0.f;
          // A hit past either end lies on the endless cylinder, not on the capsule.
          const float s = Dot(w + dir * tc, u);
          if (s >= 0.f && s <= len) best = std::min(best, tc);
        }
      }
    }
    if (best == kInf || !(best <= maxDistance)) return false;
    distance = best;
    const Vector3 p = origin + dir * best;
    Vector3 onAxis, unused;
    ClosestSegmentSegment(p, p, p0, p1, unused, onAxis);
    normal = SafeNormalize(p - onAxis);
    return true;
  }
  // Box: slabs in the box frame.
  const Vector3 o = ToLocal(origin);
  // Directions are turned but not shifted, unlike origin.
  const Vector3 d{Dot(dir, axis[0]), Dot(dir, axis[1]), Dot(dir, axis[2])};
  const Vector3& e = halfExtents;
  if (std::fabs(o.x) < e.x && std::fabs(o.y) < e.y && std::fabs(o.z) < e.z) return false;  // starts inside
  float tmin = -kInf, tmax = kInf;
  int enterAxis = -1;
  float enterSign = 0.f;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0.f) {
      if (o[i] < -e[i] || o[i] > e[i]) return false;
      continue;
    }
    float ta = (-e[i] - o[i]) / d[i], tb = (e[i] - o[i]) / d[i];
    float sign = -1.f;  // entering through the -e face
    if (ta > tb) {
      std::swap(ta, tb);
      sign = 1.f;
    }
    // The ray is inside once it has passed the last of its entry planes, so the latest entry sets
    // distance and normal.
    if (ta > tmin) {
      tmin = ta;
      enterAxis = i;
      enterSign = sign;
    }
    tmax = std::min(tmax, tb);
  }
  // A negative tmin means the box lies behind, or the ray leaves from its surface: from the +x
  // face outwards, tmin is negative and tmax 0. Going inwards from there, tmin is 0 and it hits.
  if (tmin > tmax || tmax < 0.f || enterAxis < 0 || tmin < 0.f || tmin > maxDistance) return false;
  distance = tmin;
  normal = axis[enterAxis] * enterSign;
  return true;
}

}  // namespace Platform
