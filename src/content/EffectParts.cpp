/*
 * Builds the visible parts of effects: particle bursts and flat ground discs. Both use one shared
 * material, and a burst's colour is set on its particle system instead. Callers get back an
 * emitter or renderer that belongs to the object they passed in.
 */
#include "content/EffectParts.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "presentation/ParticleSystemEmitter.h"

namespace Content {
namespace {
const std::shared_ptr<Platform::Material>& ParticleMaterial() {
  static auto material = Platform::Material::Create(Platform::ShaderKind::Lit);
  return material;
}
// The disc has a diameter of 1, so an object's scale in x and z is directly its diameter.
const std::shared_ptr<Platform::Mesh>& BlotMesh() {
  static auto mesh = Platform::Mesh::CreateCylinder(0.5f, 0.02f, 28);
  return mesh;
}
}  // namespace

Presentation::IParticleEmitter* EffectParts::AddBurstEmitter(Platform::GameObject& object, const BurstLook& look) {
  auto& system = object.AddComponent<Platform::ParticleSystem>();
  system.playOnAwake = false;  // pooled effects play when commissioned
  system.looping = false;
  system.burstCount = look.count;
  // Leaves room for two overlapping bursts, but never fewer than 8 particles: a count of 16 gives
  // 32, and a count of 3 gives 8.
  system.maxParticles = look.count * 2 > 8 ? look.count * 2 : 8;
  system.startLifetime = {look.lifeMin, look.lifeMax};
  system.startSpeed = {look.speedMin, look.speedMax};
  system.startSize = {look.sizeMin, look.sizeMax};
  system.coneAngle = look.coneAngle;
  system.gravityModifier = look.gravity;
  system.shapeRadius = look.shapeRadius;
  // Matches the longest particle lifetime.
  system.duration = look.lifeMax;
  system.SetStartColor(look.color);
  system.SetMesh(
      Platform::Mesh::Primitive(look.cubes ? Platform::PrimitiveType::Box : Platform::PrimitiveType::Sphere));
  system.SetSharedMaterial(ParticleMaterial());
  return &object.AddComponent<Presentation::ParticleSystemEmitter>(&system);
}

Platform::Renderer* EffectParts::AddBlotRenderer(Platform::GameObject& object, float size) {
  // The y scale stays 1, so larger blots do not get thicker.
  object.transform().SetLocalScale({size, 1.f, size});
  auto& renderer = object.AddComponent<Platform::MeshRenderer>();
  renderer.SetMesh(BlotMesh());
  renderer.SetSharedMaterial(ParticleMaterial());
  return &renderer;
}

}  // namespace Content
