#pragma once
#include "framework/update/IUpdatable.h"
#include "platform/core/AnimationCurve.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {
class Template;
}
namespace Dashers {
class Dasher;
namespace Tower {
class Leader;
}
}  // namespace Dashers

namespace Battle {

class Bullet;

// A dasher's gun, idle until the battle gives it a target and enables it.
// An enabled gun holds one bullet at its fire point and throws it, at most
// once per shot delay, at where the target (or its nearest copy across an
// edge) will be after the flight, whenever that lies in its range and cone.
// Every shot costs the owner mass; a target that can no longer be consumed
// (shot down, eaten, back in its pool) is not shot at, and one that has not
// started running is aimed at where it stands.
class Gun : public Platform::Behaviour, public UpdateSys::IUpdatable {
 public:
  DASHERS_COMPONENT(Gun, Platform::Behaviour)
  // Template fields.
  Platform::AnimationCurve _bulletYToXZ = Platform::AnimationCurve::Linear(0.f, 1.f, 1.f, 0.f);
  int _shootCost = 1;
  float _shootDelay = 1.f;
  float _shootingRange = 10.f;
  float _shootingAngle = 140.f;
  float _bulletFlyingTime = 0.5f;
  Dashers::Dasher* _owner = nullptr;
  Dashers::Tower::Leader* _ownerLeader = nullptr;
  Platform::Transform* _firePoint = nullptr;
  const Platform::Template* _bulletTemplate = nullptr;
  Platform::Transform* _transform = nullptr;

  void SetTarget(Dashers::Dasher* target) { _target = target; }
  // The share of the target's run a throw leads (1: where it will be, 0: where it is).
  void SetLead(float lead) { _lead = lead; }
  float Lead() const { return _lead; }
  void EnableFire();
  void DisableFire();
  [[nodiscard]] bool CanShoot(const Platform::Vector3& targetPosition) const;
  // Throws the prepared bullet (nothing happens without one).
  void Fire(const Platform::Vector3& targetPosition, const Platform::Vector3& targetDirection);

  Dashers::Dasher* Target() const { return _target; }
  Bullet* PreparedBullet() const { return _bullet; }
  bool FireEnabled() const { return _fireEnabled; }
  float HalfAngle() const { return _halfAngle; }
  float ShootDelay() const { return _shootDelay; }
  int ShootCost() const { return _shootCost; }
  float ShootingRange() const { return _shootingRange; }

  void OnSystemUpdate(float deltaTime) override;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void ApplySROptions();
  void SetShootDelay(float value);
  void PrepareBullet();

  float _halfAngle = 70.f;
  float _lead = 1.f;
  float _lastFireTime = 0.f;
  Dashers::Dasher* _target = nullptr;
  Bullet* _bullet = nullptr;
  float _waitForHalfShootDelay = 0.5f;
  // The next bullet's preparation, half a delay after a shot: a wait in the
  // gun's own update rather than a routine, so the first shot of a duel
  // allocates nothing.
  bool _preparePending = false;
  float _prepareAt = 0.f;
  bool _fireEnabled = false;
};

}  // namespace Battle
