#pragma once
#include <vector>

#include "framework/pooling/PooledBehaviour.h"
#include "framework/update/IUpdatable.h"
#include "platform/core/Math.h"

namespace Platform {
class Transform;
}

namespace Presentation {

class IParticleEmitter;

// A pooled burst of emitters. With a limited lifetime it returns itself to
// its pool one frame after the lifetime has run out; otherwise its owner
// decommissions it.
class ParticleEffect : public Pooling::PooledBehaviour, public UpdateSys::IUpdatable {
 public:
  DASHERS_COMPONENT(ParticleEffect, Pooling::PooledBehaviour)
  bool IsAvailable() const override { return true; }
  void Commission() override;
  void Decommission() override;
  void OnSystemUpdate(float deltaTime) override;

  // Start colour of every emitter.
  void SetColor(const Platform::Color& color);
  void SetParent(Platform::Transform* parent);

  // Template data.
  void SetLimitLifeTime(bool value) { _limitLifeTime = value; }
  void SetLifeTime(float seconds) { _lifeTime = seconds; }
  void AddParticleSystem(IParticleEmitter* emitter) { _particleSystems.push_back(emitter); }
  float LifeTime() const { return _lifeTime; }
  bool LimitLifeTime() const { return _limitLifeTime; }
  float TimeLeft() const { return _timeLeft; }
  const std::vector<IParticleEmitter*>& ParticleSystems() const { return _particleSystems; }

 private:
  bool _limitLifeTime = true;
  float _lifeTime = 1.f;
  std::vector<IParticleEmitter*> _particleSystems;
  float _timeLeft = 0.f;
};

}  // namespace Presentation
