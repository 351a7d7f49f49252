/*
 * Runs a pooled effect: Commission shows it, starts the countdown if its life is limited and plays
 * the emitters; Decommission stops the updates, hides it and hands it back.
 */
#include "presentation/ParticleEffect.h"

#include "framework/pooling/PoolingExt.h"
#include "framework/update/UpdateSystemExt.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "presentation/IParticleEmitter.h"

namespace Presentation {

void ParticleEffect::Commission() {
  gameObject().SetActive(true);
  if (_limitLifeTime) {
    _timeLeft = _lifeTime;
    UpdateSys::UpdateSystemExt::StartUpdate(this);
  }
  for (IParticleEmitter* emitter : _particleSystems) emitter->Play();
}

void ParticleEffect::OnSystemUpdate(float deltaTime) {
  // The step that uses up the time does not end it: with 1 s left and steps of 0.5 s, the third
  // step decommissions.
  if (_timeLeft > 0.f)
    _timeLeft -= deltaTime;
  else
    Decommission();
}

void ParticleEffect::Decommission() {
  if (!IsCommissioned()) return;
  UpdateSys::UpdateSystemExt::StopUpdate(this);
  gameObject().SetActive(false);
  Pooling::PoolingExt::ReturnToPool(this);
}

void ParticleEffect::SetColor(const Platform::Color& color) {
  for (IParticleEmitter* emitter : _particleSystems) emitter->SetStartColor(color);
}

void ParticleEffect::SetParent(Platform::Transform* parent) { transform().SetParent(parent); }

}  // namespace Presentation
