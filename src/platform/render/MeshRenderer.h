#pragma once
#include <glm/mat4x4.hpp>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace Platform {

class Mesh;
class Material;
class Transform;

// What renderers need to know about the frame while filling the draw list.
struct RenderContext {
  Vector3 cameraPosition{0.f};
  float time = 0.f;
  const Material* shadowMaterial = nullptr;
  const Mesh* shadowMesh = nullptr;
};

// Draws a mesh with a shared material at its transform. It can also draw
// extra parts that follow other transforms (the bones of a figure), so a
// multi-part model is still one renderer with one property block and one
// visibility, and a soft blob shadow on the ground plane.
class MeshRenderer : public Renderer {
 public:
  DASHERS_COMPONENT(MeshRenderer, Renderer)
  void SetMesh(std::shared_ptr<Mesh> mesh) {
    _mesh = std::move(mesh);
    SetBoundsFollowTransform(_partsOnOwnTransform);
  }
  const std::shared_ptr<Mesh>& mesh() const { return _mesh; }
  void SetSharedMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }
  const std::shared_ptr<Material>& sharedMaterial() const { return _material; }

  // A part drawn at `bone`'s matrix times `offset`. Its colour is the
  // renderer's colour times `tint`, or `tint` alone when `ownColor` is set.
  struct Part {
    Transform* bone = nullptr;
    std::shared_ptr<Mesh> mesh;
    glm::mat4 offset{1.f};
    Color tint{1.f};
    bool ownColor = false;
  };
  void AddPart(Transform& bone, std::shared_ptr<Mesh> mesh, const glm::mat4& offset, const Color& tint = Color(1.f),
               bool ownColor = false);
  const std::vector<Part>& parts() const { return _parts; }
  void ClearParts() {
    _parts.clear();
    _partsOnOwnTransform = true;
    SetBoundsFollowTransform(true);
  }

  // A blob shadow of the given radius under the object (0 turns it off).
  void SetBlobShadow(float radius, float opacity = 1.f) {
    _shadowRadius = radius;
    _shadowOpacity = opacity;
  }
  float blobShadowRadius() const { return _shadowRadius; }

  // The colour drawn: "_Color" of the property block, else the material's.
  Color ResolvedColor() const;

  Bounds worldBounds() const override;
  void CollectDraws(RenderQueue& queue, const RenderContext& context) const override;

 private:
  std::shared_ptr<Mesh> _mesh;
  std::shared_ptr<Material> _material;
  std::vector<Part> _parts;
  bool _partsOnOwnTransform = true;  // no part follows another transform
  float _shadowRadius = 0.f;
  float _shadowOpacity = 1.f;
};

// Shared by renderers: the clip parameters a property block carries.
Vector4 ShaderClipParams(const MaterialPropertyBlock& block);
// World box of a local box under a matrix.
Bounds TransformBounds(const Bounds& local, const glm::mat4& m);

}  // namespace Platform
