#include "match/Bullet.h"

#include "closed_space/FakeObject.h"
#include "closed_space/RealBullet.h"
#include "closed_space/TeleporterTarget.h"
#include "dashers/Dasher.h"
#include "framework/pooling/PoolingExt.h"
#include "framework/signals/Hub.h"
#include "framework/update/UpdateSystemExt.h"
#include "levels/Masks.h"
#include "platform/core/AnimationCurve.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "presentation/GameSounds.h"
#include "presentation/ParticleEffect.h"
#include "settings/SROptions.h"
#include "utility/ComponentLookup.h"

namespace Battle {

using MaskUtil::Masks;
using Platform::Vector3;
using UpdateSys::UpdateSystemExt;

namespace {
const Platform::AnimationCurve& StraightDown() {
  static const Platform::AnimationCurve curve = Platform::AnimationCurve::Linear(0.f, 1.f, 1.f, 0.f);
  return curve;
}
}  // namespace

void Bullet::Awake() {
  if (!_transform) _transform = &transform();
  // The look follows the flight; after a jump across the arena it starts
  // again from the new place instead of facing back along the jump.
  if (_teleporterTarget)
    gameObject().TieSubscription(
        _teleporterTarget->AfterTeleportOccured.Subscribe([this] { _lastPos = _transform->position(); }));
  // A throw in the air when its level goes would land in the next one. A
  // bullet still held belongs to its gun, which returns it.
  gameObject().TieSubscription(Data::Hub::Cleanup.Subscribe([this] {
    if (IsCommissioned() && !_sleep) Decommission();
  }));
}

void Bullet::Commission() {
  _sleep = true;
  _flying = false;
  gameObject().SetActive(true);
  if (_landingMarker) _landingMarker->SetActive(false);
  if (_realBullet) _realBullet->CreateAllFakes();
  if (SROptions::IsPanelEnabled()) _damage = SROptions::Current().ShootDamage();
}

void Bullet::Decommission() {
  // A bullet already out of commission is left alone, so it is not handed to the pool a second
  // time.
  if (!IsCommissioned()) return;
  _pivot.Reset();
  _flying = false;
  gameObject().SetActive(false);
  if (_realBullet) _realBullet->DecommissionFakes();
  Pooling::PoolingExt::ReturnToPool(this);
}

// Stops both loops whichever was running, so a bullet disabled while held or in mid-flight gets no
// further steps.
void Bullet::OnDisable() {
  UpdateSystemExt::StopUpdate(this);
  UpdateSystemExt::StopFixedUpdate(this);
}

void Bullet::SetPivot(Platform::Transform* pivot) {
  _pivot = pivot;
  UpdateSystemExt::StartUpdate(this);
}

void Bullet::DropPivot() {
  _pivot.Reset();
  UpdateSystemExt::StopUpdate(this);
}

void Bullet::OnSystemUpdate(float) {
  Platform::Transform* pivot = _pivot.Get();
  // The pivot is held weakly: once the fire point is gone the bullet stays at its last pose and
  // stops following.
  if (!pivot) {
    UpdateSystemExt::StopUpdate(this);
    return;
  }
  _transform->SetPositionAndRotation(pivot->position(), pivot->rotation());
}

void Bullet::FlyTo(const Vector3& point) {
  const Vector3 start = _transform->position();
  _flight = BattleRules::Plan(start, point);
  _lastPos = start;
  _sleep = false;
  _flying = true;
  PlaceLandingMarker(start, _transform->rotation());
  UpdateSystemExt::StartFixedUpdate(this);
}

void Bullet::PlaceLandingMarker(const Vector3& bulletPosition, const Platform::Quaternion& bulletRotation) {
  if (!_landingMarker) return;
  _landingMarker->SetActive(true);
  // A little above the ground and flat, whatever the ball's own turn; set in
  // the ball's frame as it stands after this step (the body moves it later).
  const Vector3 at = BattleRules::LandingPoint(_flight, bulletPosition) + Vector3(0.f, 0.04f, 0.f);
  const Platform::Quaternion undo = glm::inverse(bulletRotation);
  _landingMarker->transform().SetLocalPositionAndRotation(undo * (at - bulletPosition), undo);
}

void Bullet::OnSystemFixedUpdate(float deltaTime) {
  const Vector3 s = _transform->position();
  if (BattleRules::Landed(_flight, s)) {
    UpdateSystemExt::StopFixedUpdate(this);
    End();
    return;
  }
  const Vector3 m = BattleRules::Step(_flight, s, _speed, deltaTime, _posYtoXZ ? *_posYtoXZ : StraightDown());
  // A bullet that cannot move would hang in the air: it ends where it is.
  if (glm::dot(m, m) <= 0.f) {
    UpdateSystemExt::StopFixedUpdate(this);
    End();
    return;
  }
  const Vector3 next = s + m;
  const Vector3 look = next - _lastPos;
  const Platform::Quaternion rotation =
      glm::dot(look, look) > 1e-12f ? Platform::LookRotation(look) : _transform->rotation();
  if (_rigidbody) {
    _rigidbody->MovePosition(next);
    _rigidbody->MoveRotation(rotation);
  } else {
    _transform->SetPositionAndRotation(next, rotation);
  }
  _lastPos = next;
  PlaceLandingMarker(next, rotation);
}

void Bullet::OnTriggerEnter(Platform::Collider& other) {
  if (_sleep || !IsCommissioned()) return;
  if (auto* dasher = Referencing::ComponentLookup::GetPhysRef<Dashers::Dasher>(&other)) {
    if (dasher == Owner) return;
    // A kill is told before the target leaves play: its removal may end the
    // match, and what records the match's result must have counted it.
    if (dasher->CanBeConsumed() && dasher->Mass() <= _damage && Owner && Owner->IsControlledByPlayer())
      Data::Hub::CurrentPlayerConsumedDasher.Fire();
    dasher->TakeDamage(_damage);
    Presentation::GameSounds::PlayHit();
    End();
    return;
  }
  const int layer = other.gameObject().layer();
  if (Masks::Include(Masks::RealZones, layer) || Masks::Include(Masks::Teleporters, layer)) return;
  End();
}

void Bullet::End() {
  // The effects come first because they read the positions of the bullet and its copies, which
  // Decommission gives up.
  SpawnDestroyEffect();
  Decommission();
}

void Bullet::SpawnDestroyEffect() {
  if (!_destroyEffect) return;
  Pooling::PoolingExt::Pool<Presentation::ParticleEffect>(_destroyEffect, _transform->position());
  if (!_realBullet) return;
  // A copy no zone has placed waits out of play and shows nothing.
  for (ClosedSpace::FakeObject* fake : _realBullet->Fakes())
    if (fake->Position() != ClosedSpace::RealObject::kParkingPosition)
      Pooling::PoolingExt::Pool<Presentation::ParticleEffect>(_destroyEffect, fake->Position());
}

}  // namespace Battle
