#pragma once
#include "platform/core/Behaviour.h"

namespace Presentation {

class IParticleEmitter;

// One emitter that starts afresh whenever its object is enabled and stops
// when it is disabled.
class ParticlePart : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(ParticlePart, Platform::Behaviour)
  void SetParticleSystem(IParticleEmitter* emitter) { _particleSystem = emitter; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  IParticleEmitter* _particleSystem = nullptr;
};

}  // namespace Presentation
