/*
 * Clears before playing, so particles left from the last time do not show when the object is
 * enabled again.
 */
#include "presentation/ParticlePart.h"

#include "presentation/IParticleEmitter.h"

namespace Presentation {

void ParticlePart::OnEnable() {
  if (!_particleSystem) return;
  _particleSystem->Clear();
  _particleSystem->Play();
}

void ParticlePart::OnDisable() {
  if (_particleSystem) _particleSystem->Stop();
}

}  // namespace Presentation
