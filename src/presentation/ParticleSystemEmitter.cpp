/*
 * Passes emitter calls on to the particle system; while none is set they do nothing, and are not
 * repeated once one is set.
 */
#include "presentation/ParticleSystemEmitter.h"

#include "platform/render/ParticleSystem.h"

namespace Presentation {

void ParticleSystemEmitter::Play() {
  if (_system) _system->Play();
}
void ParticleSystemEmitter::Stop() {
  if (_system) _system->Stop(false);  // live particles finish their flight
}
void ParticleSystemEmitter::Clear() {
  if (_system) _system->Clear();
}
void ParticleSystemEmitter::SetStartColor(const Platform::Color& color) {
  if (_system) _system->SetStartColor(color);
}

}  // namespace Presentation
