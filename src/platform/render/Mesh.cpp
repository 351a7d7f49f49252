/*
 * Generates the built-in shapes as vertex and index arrays. Round shapes sweep a profile of points
 * around the y axis, flat ones are put together from discs, quads or grids, and both kinds go
 * through AddVertex and then AddTriangle, which settles the winding from the vertex normals. The
 * generators end by marking the mesh modified, so its bounds and version match the finished
 * arrays. Primitive builds a shape on first request and hands out the same mesh from then on.
 */
#include "platform/render/Mesh.h"

#include <array>
#include <atomic>

namespace Platform {
namespace {

std::atomic<int> g_nextMeshId{1};

// A profile point for a surface of revolution about y: height, radius and the
// normal's up and outward parts.
struct ProfilePoint {
  float y, r, ny, nr;
};

// Lays down one ring of vertices per profile point and joins neighbouring rings with quads. It
// appends to whatever the mesh already holds, hence `base`. `segments` must be at least 1, as it
// divides the angle.
void Lathe(Mesh& m, const std::vector<ProfilePoint>& profile, int segments, const Color& color = Color(1.f)) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  // The last column repeats the first position at a full turn, so the closing quads need no index
  // wrap-around.
  const int cols = segments + 1;
  for (const ProfilePoint& p : profile) {
    for (int j = 0; j <= segments; ++j) {
      float phi = 2.f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
      float c = std::cos(phi), s = std::sin(phi);
      m.AddVertex({p.r * c, p.y, p.r * s}, SafeNormalize({p.nr * c, p.ny, p.nr * s}), color);
    }
  }
  for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
    for (int j = 0; j < segments; ++j) {
      // With 12 segments a ring has 13 vertices, so for i = 1, j = 2 the quad is a = base + 15, b
      // = base + 16, d = base + 28 and c = base + 29.
      auto a = base + static_cast<std::uint32_t>(i * cols + j);
      auto b = a + 1;
      auto d = a + static_cast<std::uint32_t>(cols);
      auto c = d + 1;
      m.AddTriangle(a, b, c);
      m.AddTriangle(a, c, d);
    }
  }
}

// Rounded profile: hemispherical caps of radius `r` around a straight part of
// the given half length; `rTop`/`rBottom` let the straight part taper.
std::vector<ProfilePoint> CapsuleProfile(float rTop, float rBottom, float halfStraight, int capRings) {
  // Runs from the top pole to the bottom one. Both caps emit a ring at their equator, giving 2 *
  // (capRings + 1) points, and the strip between the two equators is the straight part. Normals
  // come from the cap angle alone, so a tapered side keeps horizontal ones.
  std::vector<ProfilePoint> out;
  for (int k = 0; k <= capRings; ++k) {
    float t = 0.5f * Mathf::PI * static_cast<float>(k) / static_cast<float>(capRings);
    out.push_back({halfStraight + rTop * std::cos(t), rTop * std::sin(t), std::cos(t), std::sin(t)});
  }
  for (int k = 0; k <= capRings; ++k) {
    float t = 0.5f * Mathf::PI + 0.5f * Mathf::PI * static_cast<float>(k) / static_cast<float>(capRings);
    out.push_back({-halfStraight + rBottom * std::cos(t), rBottom * std::sin(t), std::cos(t), std::sin(t)});
  }
  return out;
}

// A fan around a centre vertex. The rim has its own vertices rather than sharing the side's,
// because a vertex holds one normal and the edge must stay sharp.
void Disc(Mesh& m, float y, float radius, int segments, bool up) {
  const Vector3 n = up ? Vec3::up : Vec3::down;
  auto centre = m.AddVertex({0.f, y, 0.f}, n);
  auto first = static_cast<std::uint32_t>(m.vertices.size());
  for (int j = 0; j <= segments; ++j) {
    float phi = 2.f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
    m.AddVertex({radius * std::cos(phi), y, radius * std::sin(phi)}, n);
  }
  for (int j = 0; j < segments; ++j)
    m.AddTriangle(centre, first + static_cast<std::uint32_t>(j), first + static_cast<std::uint32_t>(j) + 1);
}

// A flat quad with its own normal; corners in any winding.
void FlatQuad(Mesh& m, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& n) {
  // Corners must go round the perimeter, in either direction, since the quad is split along a to
  // c.
  auto i = m.AddVertex(a, n);
  m.AddVertex(b, n);
  m.AddVertex(c, n);
  m.AddVertex(d, n);
  m.AddTriangle(i, i + 1, i + 2);
  m.AddTriangle(i, i + 2, i + 3);
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m) {
  m->MarkModified();
  return m;
}

std::shared_ptr<Mesh> BuildPrimitive(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Box: return Mesh::CreateBox();
    case PrimitiveType::Sphere: return Mesh::CreateSphere();
    case PrimitiveType::Capsule: return Mesh::CreateCapsule();
    case PrimitiveType::Cylinder: return Mesh::CreateCylinder();
    case PrimitiveType::Plane: return Mesh::CreatePlane();
    case PrimitiveType::Quad: return Mesh::CreateQuad();
    case PrimitiveType::Crown: return Mesh::CreateCrown();
    case PrimitiveType::Arrow: return Mesh::CreateArrow();
    case PrimitiveType::FigureHead: {
      // Slightly tall head, unit height.
      auto m = std::make_shared<Mesh>();
      auto prof = CapsuleProfile(0.46f, 0.42f, 0.04f, 4);
      Lathe(*m, prof, 12);
      return Finish(m);
    }
    case PrimitiveType::FigureTorso: {
      // Unit height, shoulders wider than the waist.
      auto m = std::make_shared<Mesh>();
      auto prof = CapsuleProfile(0.5f, 0.36f, 0.2f, 3);
      for (auto& p : prof) p.y *= 1.f / 1.3f;
      Lathe(*m, prof, 10);
      return Finish(m);
    }
    case PrimitiveType::FigureLimb: {
      // Unit length hanging down from its pivot at y = 0.
      auto m = std::make_shared<Mesh>();
      auto prof = CapsuleProfile(0.5f, 0.42f, 1.5f, 2);
      for (auto& p : prof) {
        // The profile runs from y = 2 to -1.92, so this puts it at 0 to -0.98. The radius is
        // divided by 4 as well, which keeps the scaling uniform and the normals right.
        p.y = (p.y - 2.f) / 4.f;
        p.r /= 4.f;
      }
      Lathe(*m, prof, 6);
      return Finish(m);
    }
    // The height is twice the radius, so there is no straight part and the two caps form a ball.
    case PrimitiveType::FigureHips: return Mesh::CreateCapsule(0.5f, 1.f, 8, 2);
    case PrimitiveType::FigureJoint: return Mesh::CreateSphere(0.5f, 6, 5);
    case PrimitiveType::Count: break;
  }
  return Mesh::CreateBox();
}

}  // namespace

Mesh::Mesh() : _id(g_nextMeshId.fetch_add(1)) {}

void Mesh::MarkModified() {
  ++_version;
  RecalculateBounds();
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    _bounds = Bounds();
    return;
  }
  // Start from a real vertex, not zero, or the box would always stretch to the origin.
  Vector3 lo = vertices[0].position, hi = lo;
  for (const auto& v : vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  _bounds.SetMinMax(lo, hi);
}

// Bounds and version keep their old values until MarkModified is called.
void Mesh::Clear() {
  vertices.clear();
  indices.clear();
}

std::uint32_t Mesh::AddVertex(const Vector3& p, const Vector3& n, const Color& c) {
  vertices.push_back({p, n, c});
  return static_cast<std::uint32_t>(vertices.size() - 1);
}

void Mesh::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  // Keep the outward winding whatever order the generator produced.
  const Vector3& pa = vertices[a].position;
  const Vector3 face = glm::cross(vertices[b].position - pa, vertices[c].position - pa);
  const Vector3 n = vertices[a].normal + vertices[b].normal + vertices[c].normal;
  // For (0, 0, 0), (1, 0, 0), (1, 0, 1) with up normals the cross product is (0, -1, 0) and the
  // dot product -3, so b and c swap. A triangle without area gives 0 and keeps its order.
  if (glm::dot(face, n) < 0.f) std::swap(b, c);
  indices.push_back(a);
  indices.push_back(b);
  indices.push_back(c);
}

// `type` indexes the cache, so it must be a real shape and not Count. Callers share the mesh, and
// editing it changes it for all of them.
const std::shared_ptr<Mesh>& Mesh::Primitive(PrimitiveType type) {
  static std::array<std::shared_ptr<Mesh>, static_cast<std::size_t>(PrimitiveType::Count)> cache;
  auto& slot = cache[static_cast<std::size_t>(type)];
  if (!slot) slot = BuildPrimitive(type);
  return slot;
}

std::shared_ptr<Mesh> Mesh::CreateBox(const Vector3& size) {
  auto m = std::make_shared<Mesh>();
  const Vector3 h = size * 0.5f;
  const Vector3 axes[3] = {Vec3::right, Vec3::up, Vec3::forward};
  for (int a = 0; a < 3; ++a) {
    for (float sgn : {1.f, -1.f}) {
      Vector3 n = axes[a] * sgn;
      // `u` and `v` do not flip with the sign, so opposite faces list their corners in opposite
      // senses; AddTriangle evens this out.
      Vector3 u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
      Vector3 c = n * h;
      Vector3 hu = u * h, hv = v * h;
      FlatQuad(*m, c - hu - hv, c + hu - hv, c + hu + hv, c - hu + hv, n);
    }
  }
  return Finish(m);
}

std::shared_ptr<Mesh> Mesh::CreateSphere(float radius, int segments, int rings) {
  auto m = std::make_shared<Mesh>();
  std::vector<ProfilePoint> prof;
  for (int i = 0; i <= rings; ++i) {
    float t = Mathf::PI * static_cast<float>(i) / static_cast<float>(rings);
    prof.push_back({radius * std::cos(t), radius * std::sin(t), std::cos(t), std::sin(t)});
  }
  Lathe(*m, prof, segments);
  return Finish(m);
}

std::shared_ptr<Mesh> Mesh::CreateCapsule(float radius, float height, int segments, int capRings) {
  auto m = std::make_shared<Mesh>();
  // Radius 0.5 and height 2 give 0.5 on each side of the centre. A height below twice the radius
  // is clamped to a ball, which is then taller than asked.
  float half = std::fmax(height * 0.5f - radius, 0.f);
  Lathe(*m, CapsuleProfile(radius, radius, half, capRings), segments);
  return Finish(m);
}

std::shared_ptr<Mesh> Mesh::CreateCylinder(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  float h = height * 0.5f;
  Lathe(*m, {{h, radius, 0.f, 1.f}, {-h, radius, 0.f, 1.f}}, segments);
  Disc(*m, h, radius, segments, true);
  Disc(*m, -h, radius, segments, false);
  return Finish(m);
}

std::shared_ptr<Mesh> Mesh::CreatePlane(float size, int subdivisions) {
  auto m = std::make_shared<Mesh>();
  int n = subdivisions < 1 ? 1 : subdivisions;
  float step = size / static_cast<float>(n), start = -size * 0.5f;
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x)
      m->AddVertex({start + step * static_cast<float>(x), 0.f, start + step * static_cast<float>(z)}, Vec3::up);
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      // Rows are n + 1 vertices long: with n = 10, x = 2 and z = 1 the cell is a = 13, b = 14, d =
      // 24, c = 25.
      auto a = static_cast<std::uint32_t>(z * (n + 1) + x);
      auto b = a + 1, d = a + static_cast<std::uint32_t>(n + 1), c = d + 1;
      m->AddTriangle(a, b, c);
      m->AddTriangle(a, c, d);
    }
  return Finish(m);
}

std::shared_ptr<Mesh> Mesh::CreateQuad() { return CreatePlane(1.f, 1); }

std::shared_ptr<Mesh> Mesh::CreateCrown(int points) {
  auto m = std::make_shared<Mesh>();
  // Two columns per point, a tip and a notch. The count is even, so the last column is a tip like
  // the first and the seam closes.
  const int k = points * 2;
  for (int side = 0; side < 2; ++side) {
    const float r = side == 0 ? 0.5f : 0.42f;
    const float out = side == 0 ? 1.f : -1.f;
    auto first = static_cast<std::uint32_t>(m->vertices.size());
    for (int i = 0; i <= k; ++i) {
      float phi = 2.f * Mathf::PI * static_cast<float>(i) / static_cast<float>(k);
      float c = std::cos(phi), s = std::sin(phi);
      float top = (i % 2 == 0) ? 0.8f : 0.42f;
      Vector3 n{c * out, 0.f, s * out};
      m->AddVertex({r * c, 0.f, r * s}, n);
      m->AddVertex({r * c, top, r * s}, n);
    }
    for (int i = 0; i < k; ++i) {
      auto b0 = first + static_cast<std::uint32_t>(2 * i), t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
      m->AddTriangle(b0, t0, t1);
      m->AddTriangle(b0, t1, b1);
    }
  }
  // Closing rim at the base.
  for (int i = 0; i < k; ++i) {
    float p0 = 2.f * Mathf::PI * static_cast<float>(i) / static_cast<float>(k);
    float p1 = 2.f * Mathf::PI * static_cast<float>(i + 1) / static_cast<float>(k);
    FlatQuad(*m, {0.5f * std::cos(p0), 0.f, 0.5f * std::sin(p0)}, {0.42f * std::cos(p0), 0.f, 0.42f * std::sin(p0)},
             {0.42f * std::cos(p1), 0.f, 0.42f * std::sin(p1)}, {0.5f * std::cos(p1), 0.f, 0.5f * std::sin(p1)},
             Vec3::down);
  }
  return Finish(m);
}

std::shared_ptr<Mesh> Mesh::CreateArrow() {
  auto m = std::make_shared<Mesh>();
  // Outline on the xz plane, counter-clockwise seen from above.
  const std::array<Vector2, 7> outline = {
      {{-0.12f, -0.5f}, {0.12f, -0.5f}, {0.12f, 0.08f}, {0.35f, 0.08f}, {0.f, 0.5f}, {-0.35f, 0.08f}, {-0.12f, 0.08f}}};
  const float h = 0.08f;
  for (float y : {h, 0.f}) {
    Vector3 n = y > 0.f ? Vec3::up : Vec3::down;
    auto i = static_cast<std::uint32_t>(m->vertices.size());
    for (auto& p : outline) m->AddVertex({p.x, y, p.y}, n);
    // Shaft, then head.
    m->AddTriangle(i + 0, i + 1, i + 2);
    m->AddTriangle(i + 0, i + 2, i + 6);
    m->AddTriangle(i + 3, i + 4, i + 5);
    m->AddTriangle(i + 6, i + 2, i + 3);
    m->AddTriangle(i + 6, i + 3, i + 5);
  }
  for (std::size_t e = 0; e < outline.size(); ++e) {
    Vector2 a = outline[e], b = outline[(e + 1) % outline.size()];
    Vector2 d = b - a;
    // A quarter turn of the edge direction faces outwards: the first edge runs along +x at z =
    // -0.5, and its normal is -z.
    Vector3 n = SafeNormalize({d.y, 0.f, -d.x});
    FlatQuad(*m, {a.x, 0.f, a.y}, {b.x, 0.f, b.y}, {b.x, h, b.y}, {a.x, h, a.y}, n);
  }
  return Finish(m);
}

}  // namespace Platform
