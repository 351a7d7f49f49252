#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Math.h"

namespace Platform {

struct MeshVertex {
  Vector3 position{0.f};
  Vector3 normal{0.f, 1.f, 0.f};
  Color color{1.f};  // multiplies the material or instance colour
};

enum class PrimitiveType {
  Box,
  Sphere,
  Capsule,
  Cylinder,
  Plane,
  Quad,
  Crown,
  Arrow,
  FigureHead,
  FigureTorso,
  FigureLimb,
  FigureHips,
  FigureJoint,  // a small low-poly ball: hands, eyes
  Count
};

// Triangle mesh in CPU memory. Backends upload it on first use and again
// whenever its version changes (dynamic meshes such as trail ribbons).
// Faces wind so that the cross product of their edges points outwards.
class Mesh {
 public:
  Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;

  int id() const { return _id; }
  std::uint32_t version() const { return _version; }
  const Bounds& bounds() const { return _bounds; }
  // Call after editing the arrays.
  void MarkModified();
  void RecalculateBounds();
  void Clear();

  // Appends a triangle or quad by vertex indices.
  void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  std::uint32_t AddVertex(const Vector3& p, const Vector3& n, const Color& c = Color(1.f));

  // The shared built-in meshes (built once, kept for the process).
  static const std::shared_ptr<Mesh>& Primitive(PrimitiveType type);

  // Unit-sized primitives centred on the origin unless said otherwise.
  static std::shared_ptr<Mesh> CreateBox(const Vector3& size = Vec3::one);
  static std::shared_ptr<Mesh> CreateSphere(float radius = 0.5f, int segments = 20, int rings = 12);
  // Along y, total height including the caps.
  static std::shared_ptr<Mesh> CreateCapsule(float radius = 0.5f, float height = 2.f, int segments = 16,
                                             int capRings = 5);
  static std::shared_ptr<Mesh> CreateCylinder(float radius = 0.5f, float height = 1.f, int segments = 20);
  // On the xz plane facing up, `size` wide, split into cells.
  static std::shared_ptr<Mesh> CreatePlane(float size = 10.f, int subdivisions = 10);
  // Unit square on the xz plane facing up.
  static std::shared_ptr<Mesh> CreateQuad();
  // A band of points around y, base at y = 0, about 1 wide.
  static std::shared_ptr<Mesh> CreateCrown(int points = 6);
  // Flat arrow on the xz plane pointing along +z, a little thick.
  static std::shared_ptr<Mesh> CreateArrow();

 private:
  int _id;
  std::uint32_t _version = 1;
  Bounds _bounds;
};

}  // namespace Platform
