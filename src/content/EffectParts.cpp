#include "content/EffectParts.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"

namespace Content {

Presentation::IParticleEmitter* EffectParts::AddBurstEmitter(Platform::GameObject&, const BurstLook&) {
  // No particle renderer in the engine yet.
  return nullptr;
}

Platform::Renderer* EffectParts::AddBlotRenderer(Platform::GameObject& object, float size) {
  object.transform().SetLocalScale({size, 1.f, size});
  return &object.AddComponent<Platform::Renderer>();
}

}  // namespace Content
