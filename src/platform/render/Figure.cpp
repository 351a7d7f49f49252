/*
 * Builds a jointed figure under a given root: a tree of empty pivot objects, one renderer on the
 * root that draws a mesh part at each pivot, and an animator that rotates the pivots. Meshes are
 * placed by a fixed matrix relative to their pivot, so turning a pivot swings its part around the
 * joint. The animator writes to Body and leaves Model alone, so movement applied to Model is not
 * overwritten.
 */
#include "platform/render/Figure.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ShaderProperty.h"

namespace Platform {
namespace {
glm::mat4 At(const Vector3& offset, const Vector3& scale) {
  // The mesh is scaled first and then moved, so the offset is in the pivot's units and not
  // affected by the scale.
  return glm::scale(glm::translate(glm::mat4(1.f), offset), scale);
}
Transform& Bone(GameObject& parent, const char* name, const Vector3& localPosition) {
  GameObject& go = parent.scene().CreateGameObject(name, &parent.transform());
  go.transform().SetLocalPosition(localPosition);
  return go.transform();
}
}  // namespace

FigureParts Figure::Build(GameObject& root, std::shared_ptr<Material> material, const Color& color) {
  const Color skin{0.98f, 0.80f, 0.66f, 1.f};
  const Color eyes{0.12f, 0.12f, 0.16f, 1.f};
  FigureParts out;
  GameObject& model = root.scene().CreateGameObject("Model", &root.transform());
  Transform& body = Bone(model, "Body", {0.f, 0.46f, 0.f});
  Transform& torso = Bone(body.gameObject(), "Torso", {0.f, 0.06f, 0.f});
  Transform& head = Bone(torso.gameObject(), "Head", {0.f, 0.32f, 0.f});
  Transform& armL = Bone(torso.gameObject(), "ArmL", {-0.19f, 0.26f, 0.f});
  Transform& armR = Bone(torso.gameObject(), "ArmR", {0.19f, 0.26f, 0.f});
  // The hips end up 0.46 - 0.02 = 0.44 above the root, matching the leg's y scale of 0.44 below.
  // Change them together to keep the feet on the ground.
  Transform& legL = Bone(body.gameObject(), "LegL", {-0.08f, -0.02f, 0.f});
  Transform& legR = Bone(body.gameObject(), "LegR", {0.08f, -0.02f, 0.f});

  MeshRenderer& r = root.AddComponent<MeshRenderer>();
  r.SetSharedMaterial(std::move(material));
  MaterialPropertyBlock block;
  // The tint goes into the renderer's block, because the material may be shared with other
  // figures.
  block.SetColor(ShaderProperty::PropertyToID("_Color"), color);
  r.SetPropertyBlock(block);
  const auto& limb = Mesh::Primitive(PrimitiveType::FigureLimb);
  const auto& ball = Mesh::Primitive(PrimitiveType::FigureJoint);
  r.AddPart(body, Mesh::Primitive(PrimitiveType::FigureHips), At({0.f, 0.02f, 0.f}, {0.26f, 0.16f, 0.18f}));
  r.AddPart(torso, Mesh::Primitive(PrimitiveType::FigureTorso), At({0.f, 0.15f, 0.f}, {0.3f, 0.3f, 0.2f}));
  r.AddPart(head, Mesh::Primitive(PrimitiveType::FigureHead), At({0.f, 0.11f, 0.f}, Vector3(0.22f)), skin, true);
  r.AddPart(head, ball, At({-0.045f, 0.13f, 0.095f}, Vector3(0.035f)), eyes, true);
  r.AddPart(head, ball, At({0.045f, 0.13f, 0.095f}, Vector3(0.035f)), eyes, true);
  for (Transform* arm : {&armL, &armR}) {
    r.AddPart(*arm, limb, At(Vec3::zero, {0.55f, 0.34f, 0.55f}));
    // The hand sits at 0.35, just past the arm's y scale of 0.34.
    r.AddPart(*arm, ball, At({0.f, -0.35f, 0.f}, Vector3(0.1f)), skin, true);
  }
  for (Transform* leg : {&legL, &legR}) r.AddPart(*leg, limb, At(Vec3::zero, {0.7f, 0.44f, 0.7f}));

  out.model = &model.transform();
  out.renderer = &r;
  out.rig = {&body, &torso, &head, &armL, &armR, &legL, &legR};
  out.animator = &root.AddComponent<Animator>();
  // Binding records Body's rest position, so it must come after Body is placed. Recorded at zero,
  // the first pose would sink the figure by 0.46.
  out.animator->BindFigure(out.rig);
  return out;
}

}  // namespace Platform
