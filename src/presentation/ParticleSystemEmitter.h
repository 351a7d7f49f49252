/*
 * Declares an adapter that is both a component and an IParticleEmitter, so code that knows only
 * the emitter interface can drive the Platform::ParticleSystem it points to.
 */
#pragma once
#include "platform/core/Behaviour.h"
#include "presentation/IParticleEmitter.h"

namespace Platform {
class ParticleSystem;
}

namespace Presentation {

// Lets the effects drive one of the engine's particle systems.
class ParticleSystemEmitter : public Platform::Behaviour, public IParticleEmitter {
 public:
  DASHERS_COMPONENT(ParticleSystemEmitter, Platform::Behaviour)
  explicit ParticleSystemEmitter(Platform::ParticleSystem* system = nullptr) : _system(system) {}
  // The pointer is null by default and is held without owning the system.
  void SetSystem(Platform::ParticleSystem* system) { _system = system; }
  Platform::ParticleSystem* system() const { return _system; }

  void Play() override;
  void Stop() override;
  void Clear() override;
  void SetStartColor(const Platform::Color& color) override;

 private:
  Platform::ParticleSystem* _system;
};

}  // namespace Presentation
