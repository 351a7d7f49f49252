/*
 * Turns renderer state into queued draws: the renderer's own mesh, then its parts at their bones,
 * then the blob shadow. The colour and clip parameters are looked up once per CollectDraws call
 * and shared by the mesh and its parts. worldBounds walks the same mesh and parts to build one
 * box, and AddPart records whether that box depends on other transforms.
 */
#include "platform/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShaderProperty.h"

namespace Platform {
namespace {
struct Ids {
  int color = ShaderProperty::PropertyToID("_Color");
  int texIndex = ShaderProperty::PropertyToID("_TexIndex");
  int length = ShaderProperty::PropertyToID("_Length");
  int startAnimTime = ShaderProperty::PropertyToID("_StartAnimTime");
};
// The ids are looked up once, on first use, then reused.
const Ids& PropertyIds() {
  static const Ids ids;
  return ids;
}
}  // namespace

Vector4 ShaderClipParams(const MaterialPropertyBlock& block) {
  if (block.isEmpty()) return Vector4(0.f);
  const Ids& ids = PropertyIds();
  return {block.GetFloat(ids.texIndex), block.GetFloat(ids.length), block.GetFloat(ids.startAnimTime), 0.f};
}

Bounds TransformBounds(const Bounds& local, const glm::mat4& m) {
  const Vector3 c = Vector3(m * Vector4(local.center, 1.f));
  const glm::mat3 a(m);
  Vector3 e{0.f};
  // Absolute matrix entries make the box enclose the rotated one: extents (2, 1, 1) turned 90
  // degrees about y become (1, 1, 2).
  for (int i = 0; i < 3; ++i)
    e[i] = std::fabs(a[0][i]) * local.extents.x + std::fabs(a[1][i]) * local.extents.y +
           std::fabs(a[2][i]) * local.extents.z;
  Bounds b;
  b.center = c;
  b.extents = e;
  return b;
}

void MeshRenderer::AddPart(Transform& bone, std::shared_ptr<Mesh> mesh, const glm::mat4& offset, const Color& tint,
                           bool ownColor) {
  // Keeps only the bone's address, so the bone must outlive the part, or ClearParts must be called
  // first.
  _parts.push_back({&bone, std::move(mesh), offset, tint, ownColor});
  // Bones other than its own transform move on their own.
  if (&bone != &transform()) _partsOnOwnTransform = false;
  SetBoundsFollowTransform(_partsOnOwnTransform);
}

Color MeshRenderer::ResolvedColor() const {
  Vector4 c;
  if (HasPropertyBlock() && propertyBlock().TryGetVector(PropertyIds().color, c)) return c;
  return _material ? _material->color() : Colors::white;
}

Bounds MeshRenderer::worldBounds() const {
  const glm::mat4& m = transform().localToWorldMatrix();
  bool any = false;
  // With no meshes this zero-size box is the result; otherwise the first box replaces it, so the
  // pivot does not stretch the bounds.
  Bounds out(Vector3(m[3]), Vec3::zero);
  if (_mesh) {
    out = TransformBounds(_mesh->bounds(), m);
    any = true;
  }
  for (const Part& p : _parts) {
    if (!p.mesh || !p.bone) continue;
    Bounds b = TransformBounds(p.mesh->bounds(), p.bone->localToWorldMatrix() * p.offset);
    if (any)
      out.Encapsulate(b);
    else
      out = b;
    any = true;
  }
  return out;
}

void MeshRenderer::CollectDraws(RenderQueue& queue, const RenderContext& ctx) const {
  if (!_material) return;
  const Color color = ResolvedColor();
  const Vector4 params = HasPropertyBlock() ? ShaderClipParams(propertyBlock()) : Vector4(0.f);
  const glm::mat4& m = transform().localToWorldMatrix();
  if (_mesh) queue.Add(*_mesh, *_material, m, color, params);
  for (const Part& p : _parts) {
    // A part on an inactive bone is not drawn, though worldBounds still counts it.
    if (!p.mesh || !p.bone || !p.bone->gameObject().activeInHierarchy()) continue;
    queue.Add(*p.mesh, *_material, p.bone->localToWorldMatrix() * p.offset, p.ownColor ? p.tint : color * p.tint,
              params);
  }
  if (_shadowRadius > 0.f && ctx.shadowMaterial && ctx.shadowMesh) {
    const float ground = RenderSettings::shadowPlaneHeight();
    const Vector3 pos(m[3]);
    const float height = pos.y - ground;
    // Fades and widens a little as the object rises.
    const float fade = Mathf::Clamp01(1.f - height / 6.f);
    // At 3 above the ground the fade is 0.5 and the size 1.15 times the diameter; from 6 up
    // nothing is drawn.
    if (fade > 0.f) {
      const float size = _shadowRadius * 2.f * (1.f + 0.15f * Mathf::Clamp01(height / 3.f));
      // Only the position is taken from the object, so the shadow stays flat when it tilts; the
      // 0.02 lift keeps it off the ground plane.
      glm::mat4 s = glm::translate(glm::mat4(1.f), Vector3(pos.x, ground + 0.02f, pos.z));
      s = glm::scale(s, Vector3(size, 1.f, size));
      Color sc = RenderSettings::shadowColor();
      sc.a *= _shadowOpacity * fade;
      queue.Add(*ctx.shadowMesh, *ctx.shadowMaterial, s, sc);
    }
  }
}

}  // namespace Platform
