#pragma once
#include "framework/pooling/PooledBehaviour.h"
#include "framework/update/IFixedUpdatable.h"
#include "framework/update/IUpdatable.h"
#include "match/BattleRules.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"

namespace Platform {
class AnimationCurve;
class Rigidbody;
class Template;
}  // namespace Platform
namespace ClosedSpace {
class RealBullet;
class TeleporterTarget;
}  // namespace ClosedSpace
namespace Dashers {
class Dasher;
}

namespace Battle {

// A pooled shot. Held asleep at its gun's fire point until thrown; then it
// flies an arc in fixed steps, passes through zones and teleporters, ignores
// its owner, and ends with its effect (here and at each copy) on the first
// other dasher or solid it touches, or on the ground. A hit takes mass; a
// hit by the player's bullet that leaves the target unable to be consumed
// counts as the player's kill.
class Bullet : public Pooling::PooledBehaviour, public UpdateSys::IUpdatable, public UpdateSys::IFixedUpdatable {
 public:
  DASHERS_COMPONENT(Bullet, Pooling::PooledBehaviour)
  // Template fields.
  int _damage = 1;
  const Platform::Template* _destroyEffect = nullptr;
  Platform::Transform* _transform = nullptr;
  ClosedSpace::RealBullet* _realBullet = nullptr;
  Platform::Rigidbody* _rigidbody = nullptr;
  ClosedSpace::TeleporterTarget* _teleporterTarget = nullptr;

  Dashers::Dasher* Owner = nullptr;

  float Speed() const { return _speed; }
  void SetSpeed(float speed) { _speed = speed; }
  // The gun keeps the curve; the bullet only reads it.
  const Platform::AnimationCurve* PosYtoXZ() const { return _posYtoXZ; }
  void SetPosYtoXZ(const Platform::AnimationCurve* curve) { _posYtoXZ = curve; }

  void SetPivot(Platform::Transform* pivot);
  void DropPivot();
  void FlyTo(const Platform::Vector3& point);

  bool IsAsleep() const { return _sleep; }
  bool IsFlying() const { return _flying; }
  const BattleRules::Flight& Flight() const { return _flight; }

  bool IsAvailable() const override { return false; }
  void Commission() override;
  void Decommission() override;

  void OnSystemUpdate(float deltaTime) override;
  void OnSystemFixedUpdate(float deltaTime) override;
  void OnTriggerEnter(Platform::Collider& other) override;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void SpawnDestroyEffect();
  void End();

  const Platform::AnimationCurve* _posYtoXZ = nullptr;
  float _speed = 5.f;
  BattleRules::Flight _flight;
  Platform::Vector3 _lastPos{0.f};
  bool _sleep = true;
  bool _flying = false;
  Platform::Weak<Platform::Transform> _pivot;
};

}  // namespace Battle
