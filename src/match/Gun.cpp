/*
 * Takes one pooled bullet at a time through preparation, aiming and throwing, driven by the update
 * that EnableFire starts and DisableFire stops. A throw hands the bullet over to its own flight
 * and schedules the next preparation for half a shot delay later, before the next shot is due.
 * Disabling the gun gives back a bullet that was not thrown.
 */
#include "match/Gun.h"

#include "dashers/Dasher.h"
#include "dashers/tower/Leader.h"
#include "framework/pooling/PoolingExt.h"
#include "framework/signals/Hub.h"
#include "framework/update/UpdateSystemExt.h"
#include "match/BattleRules.h"
#include "match/Bullet.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "presentation/GameSounds.h"
#include "settings/SROptions.h"

namespace Battle {

using Data::Hub;
using Platform::Vector3;
using UpdateSys::UpdateSystemExt;

void Gun::Awake() {
  if (!_transform) _transform = &transform();
  // The cone check takes half of the full angle: 140 becomes 70.
  _halfAngle = _shootingAngle * 0.5f;
  SetShootDelay(_shootDelay);
  // Comes last, because the panel's values replace those just derived from the template fields.
  ApplySROptions();
}

// Keeps both waits in step: a delay of 1 second puts the next bullet's preparation 0.5 seconds
// after a shot.
void Gun::SetShootDelay(float value) {
  _shootDelay = value;
  _waitForHalfShootDelay = value * 0.5f;
}

void Gun::ApplySROptions() {
  if (!SROptions::IsPanelEnabled()) return;
  const SROptions& options = SROptions::Current();
  _shootCost = options.ShootCost();
  _shootingRange = options.ShootingRange();
  _halfAngle = options.ShootingAngle() * 0.5f;
  SetShootDelay(options.ShootDelay());
  Platform::GameObject& self = gameObject();
  self.TieSubscription(Hub::SROptionsIntChanged.Subscribe([this](std::string_view name, int value) {
    if (name == SROptions::N_ShootCost) _shootCost = value;
  }));
  self.TieSubscription(Hub::SROptionsFloatChanged.Subscribe([this](std::string_view name, float value) {
    if (name == SROptions::N_ShootingRange) {
      _shootingRange = value;
    } else if (name == SROptions::N_ShootingAngle) {
      _halfAngle = value * 0.5f;
    } else if (name == SROptions::N_ShootDelay) {
      SetShootDelay(value);
    }
  }));
}

void Gun::EnableFire() {
  PrepareBullet();
  // Enabling counts as a shot, so the first throw comes only after a full delay.
  _lastFireTime = Platform::Time::time();
  _fireEnabled = true;
  if (_owner) _owner->ToggleGunFOV(true);
  UpdateSystemExt::StartUpdate(this);
}

void Gun::DisableFire() {
  // A thrown bullet is no longer held here, so this takes back only one still waiting at the fire
  // point.
  if (_bullet) {
    _bullet->Decommission();
    _bullet = nullptr;
  }
  if (_owner) _owner->ToggleGunFOV(false);
  _fireEnabled = false;
  _preparePending = false;
  UpdateSystemExt::StopUpdate(this);
}

void Gun::OnDisable() {
  // When the whole scene goes, the owner and the pools may be gone already.
  if (gameObject().scene().IsTearingDown()) {
    _bullet = nullptr;
    _fireEnabled = false;
    _preparePending = false;
    UpdateSystemExt::StopUpdate(this);
    return;
  }
  DisableFire();
}

void Gun::PrepareBullet() {
  if (_bullet || !_bulletTemplate || !_firePoint) return;
  _bullet = Pooling::PoolingExt::Pool<Bullet>(_bulletTemplate, _firePoint->position());
  if (!_bullet) return;
  _bullet->SetPivot(_firePoint);
  _bullet->SetPosYtoXZ(&_bulletYToXZ);
  _bullet->Owner = _owner;
}

void Gun::OnSystemUpdate(float) {
  if (_preparePending && Platform::Time::time() >= _prepareAt) {
    _preparePending = false;
    PrepareBullet();
  }
  if (!_target || !_fireEnabled || !_owner) return;
  if (!_target->CanBeConsumed()) return;
  const float now = Platform::Time::time();
  if (!(now > _lastFireTime + _shootDelay)) return;
  Platform::Transform& avatar = _target->GetNearestAvatarFor(_owner->Position());
  const Vector3 position = avatar.position();
  if (!CanShoot(position)) return;
  if (!_bullet) return;
  Fire(position, avatar.forward());
  // Moves only on a throw: a target that comes into the cone after a long wait is shot at without
  // a further delay.
  _lastFireTime = now;
}

bool Gun::CanShoot(const Vector3& targetPosition) const {
  return BattleRules::InShootingCone(_transform->position(), _transform->forward(), targetPosition, _shootingRange,
                                     _halfAngle);
}

void Gun::Fire(const Vector3& targetPosition, const Vector3& targetDirection) {
  if (!_bullet) return;
  Bullet* bullet = _bullet;
  bullet->DropPivot();
  // A target that has not started running stays where it is: leading it by
  // the speed its mass would give would miss it every time.
  const float speed = _target && _target->IsMovementStarted() ? _target->CurrentSpeed() * _lead : 0.f;
  // With a target speed of 4 and a lead of 0.5, the aim is led by a speed of 2.
  const Vector3 aim = BattleRules::AimPoint(targetPosition, targetDirection, speed, _bulletFlyingTime);
  const Vector3 from = _firePoint ? _firePoint->position() : bullet->transform().position();
  bullet->SetSpeed(BattleRules::BulletSpeed(from, aim, _bulletFlyingTime));
  bullet->FlyTo(aim);
  // Let go before the owner pays: if the cost puts the owner out and the gun is disabled,
  // DisableFire must not decommission the bullet in flight.
  _bullet = nullptr;
  if (!_owner) return;
  _owner->TakeDamage(_shootCost);
  if (_ownerLeader) _ownerLeader->Throw();
  Presentation::GameSounds::PlayShot();
  // The cost may have taken the owner out of play, and then no further bullet is prepared.
  if (_owner->IsCommissioned() && !_owner->IsConsumed() && _fireEnabled) {
    _preparePending = true;
    _prepareAt = Platform::Time::time() + _waitForHalfShootDelay;
  }
}

}  // namespace Battle
