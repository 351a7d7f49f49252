/*
 * Runs a dasher through its pooled life: Init dresses and resets it, Commission makes its copies,
 * fixed updates steer it, and Consume or Decommission takes it out of play. Hits from the food
 * sensor reach TryToConsumeFood, which asks CanConsume, raises the mass, hands the new tiles to
 * the tower and then consumes the food. Changes of mass go through SetMass, apart from the plain
 * zero in a reset, so the tower and the score signals follow one number. The arithmetic of
 * steering and eating lives in DasherRules.
 */
#include "dashers/Dasher.h"

#include <algorithm>

#include "closed_space/FakeObject.h"
#include "closed_space/RealDasher.h"
#include "closed_space/TeleporterTarget.h"
#include "contracts/Skin.h"
#include "dashers/DasherRules.h"
#include "dashers/DetectionTrigger.h"
#include "dashers/EffectsController.h"
#include "dashers/TowerTrail.h"
#include "dashers/control/PlayerDasherControl.h"
#include "dashers/tower/Leader.h"
#include "dashers/tower/TiledTower.h"
#include "framework/pooling/PoolingExt.h"
#include "framework/signals/Hub.h"
#include "framework/update/UpdateSystemExt.h"
#include "platform/app/Haptics.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ShaderProperty.h"
#include "platform/routines/Awaitables.h"
#include "settings/SROptions.h"
#include "utility/ComponentLookup.h"

namespace Dashers {

using Data::Hub;
using Data::Contracts::IFood;
using Data::Contracts::IPursuer;
using Data::Contracts::ITargetable;
using Platform::Vector3;
using UpdateSys::UpdateSystemExt;

namespace {
int ColorId() {
  static const int id = Platform::ShaderProperty::PropertyToID("_Color");
  return id;
}
}  // namespace

// Sets up what outlasts a single life: buffers and subscriptions. The handlers capture this, which
// is why each subscription is tied to the dasher's own game object.
void Dasher::Awake() {
  if (!_transform) _transform = &transform();
  // An eaten tower hands over at most the mass limit's worth of tiles.
  _posBuffer.reserve(static_cast<std::size_t>(_massLimit > 0 ? _massLimit : 1));
  _rotationBuffer.reserve(static_cast<std::size_t>(_massLimit > 0 ? _massLimit : 1));
  // Every bot of a match may chase it at once.
  _currentDasherPursuers.reserve(32);
  Platform::GameObject& self = gameObject();
  if (_tiledTower) self.TieSubscription(_tiledTower->OnTileRemoved.Subscribe([this] { PulseDamage(); }));
  if (_foodTrigger)
    self.TieSubscription(_foodTrigger->Hit.Subscribe([this](Platform::GameObject* hit) {
      if (auto* food = Referencing::ComponentLookup::GetPhysRef<IFood>(hit)) TryToConsumeFood(food);
    }));
  if (_teleporterTarget) {
    self.TieSubscription(
        _teleporterTarget->BeforeTeleportOccured.Subscribe([this] { Hub::BeforeDasherTeleported.Fire(this); }));
    self.TieSubscription(_teleporterTarget->AfterTeleportOccured.Subscribe([this] {
      // Zones are found again before the signal, so listeners meet a dasher already settled at its
      // new place. The trail is cleared so that the jump leaves no streak.
      if (_realDasher) _realDasher->ForceRefindRealZones();
      Hub::AfterDasherTeleported.Fire(this);
      if (_trail) _trail->Clear();
    }));
  }
  self.TieSubscription(Hub::GameStarted.Subscribe([this] {
    if (IsCommissioned()) EnableControl();
  }));
  self.TieSubscription(Hub::IncreasePlayer.Subscribe([this](int x) {
    if (IsCommissioned() && _controlledByPlayer) SetMass(Platform::Mathf::Clamp(_mass + x, 0, _massLimit), true);
  }));
  self.TieSubscription(Hub::LevelWin.Subscribe([this](const Data::Gameplay::WinLevelData&) { OnLevelWin(); }));
  ApplySROptions();
}

// Takes over the tuning values of the options panel and follows later changes; with the panel off
// the template's values stand.
void Dasher::ApplySROptions() {
  if (!SROptions::IsPanelEnabled()) return;
  Platform::GameObject& self = gameObject();
  const SROptions& options = SROptions::Current();
  _maxSpeed = options.MaxMoveSpeed();
  self.TieSubscription(Hub::SROptionsFloatChanged.Subscribe([this](std::string_view name, float value) {
    if (name == SROptions::N_MaxMoveSpeed) _maxSpeed = value;
  }));
  if (!_controlledByPlayer) return;
  _interpolateDirection = options.InterpolatePlayerDir();
  // The bounds move along with the speed because ResetToInitialState picks a new speed between
  // them; equal bounds keep the option's value in later lives.
  _minDirInterpolationSpeed = _maxDirInterpolationSpeed = _moveDirInterpolationSpeed = options.DirInterpolationSpeed();
  self.TieSubscription(Hub::SROptionsBoolChanged.Subscribe([this](std::string_view name, bool value) {
    if (name == SROptions::N_InterpolatePlayerDir) _interpolateDirection = value;
  }));
  self.TieSubscription(Hub::SROptionsFloatChanged.Subscribe([this](std::string_view name, float value) {
    if (name == SROptions::N_DirInterpolationSpeed)
      _minDirInterpolationSpeed = _maxDirInterpolationSpeed = _moveDirInterpolationSpeed = value;
  }));
}

void Dasher::Init(int id, const Platform::Template* prototype, std::string name, const Skins::Data::Skin* skin) {
  Id = id;
  Prototype = prototype;
  Name = std::move(name);
  SetSkin(skin);
  ResetToInitialState();
}

void Dasher::SetSkin(const Skins::Data::Skin* skin) {
  Skin = skin;
  _colorProp = Platform::MaterialPropertyBlock{};
  _colorProp.SetColor(ColorId(), skin ? skin->Color() : Platform::Colors::white);
  if (_tiledTower) _tiledTower->SetProperties(_colorProp);
}

// Starts a new life on a reused object. Control stays off until GameStarted or a direct
// EnableControl, while the food sensor is already running.
void Dasher::ResetToInitialState() {
  if (_tiledTower) _tiledTower->ResetToInitialState();
  gameObject().SetActive(true);
  CanConsumeDashers = true;
  _isMovementStarted = false;
  _isConsumed = false;
  _protectedUntil = _unnoticedUntil = -1.f;
  _speedScale = 1.f;
  if (_rigidbody) _rigidbody->SetIsKinematic(false);
  _moveDirInterpolationSpeed = Platform::Random::Range(_minDirInterpolationSpeed, _maxDirInterpolationSpeed);
  // Puts the last pulse one delay back, so the first of a new life is not held up: at time 2 the
  // gap is 2.1, above 0.1.
  _lastDamageVibroTime = -_vibroDelay;
  _currentDasherPursuers.clear();
  // Set directly so that no signal goes out for the zero; the SetMass that follows reports the
  // starting mass.
  _mass = 0;
  SetMass(_initialMass, true);
  if (_foodTrigger) _foodTrigger->StartDetection();
  DisableControl();
  ToggleCrown(false);
  ToggleGunFOV(false);
  PlaceTrail();
}

void Dasher::PlaceTrail() {
  if (!_trailTemplate || !_trailPivot) return;
  _trail = Pooling::PoolingExt::Pool<TowerTrail>(_trailTemplate, _trailPivot->position());
  if (!_trail) return;
  _trail->TouchTo(_trailPivot);
  _trail->Clear();
}

void Dasher::DropTrail() {
  if (!_trail) return;
  _trail->Drop();
  _trail->Decommission();
  _trail = nullptr;
}

// Clamps first and signals last, so listeners read the new mass. With resizeTower false the tower
// is left alone, and the caller must animate the tiles itself, as TryToConsumeFood does.
void Dasher::SetMass(int mass, bool resizeTower) {
  _mass = Platform::Mathf::Clamp(mass, 0, _massLimit);
  if (resizeTower && _tiledTower) _tiledTower->SetSizeAnim(_mass, 1.f, {});
  Hub::DasherMassChanged.Fire(this);
  Hub::DasherScoreChanged.Fire(this);
  MassChanged.Fire(_mass);
  if (_controlledByPlayer) Hub::CurrentPlayerScoreChanged.Fire(_mass);
}

void Dasher::SetScoreValue(int value) { SetMass(value, true); }

void Dasher::IncreaseMass(int delta) { SetMass(Platform::Mathf::Clamp(_mass + delta, 0, _massLimit), true); }

float Dasher::CurrentSpeed() const {
  return _maxSpeed * _speedScale * _massToSpeed.Evaluate(static_cast<float>(_mass));
}

int Dasher::TowerSize() const { return _tiledTower ? _tiledTower->TilesCount() : 0; }

Tower::Leader* Dasher::Leader() const { return _tiledTower ? _tiledTower->Leader() : nullptr; }

// ---- steering

void Dasher::SetMovementDirection(const Vector3& direction) { _movementDirection = DasherRules::Flatten(direction); }

// Skips the gradual turn: the running direction takes the new value at once, where
// SetMovementDirection only sets the goal DoMovement turns towards.
void Dasher::ForceSetMoveDirection(const Vector3& direction) {
  _movementDirection = DasherRules::Flatten(direction);
  _currentDirection = _movementDirection;
}

void Dasher::StartMovement() {
  if (_isConsumed || _isMovementStarted || !gameObject().activeInHierarchy()) return;
  UpdateSystemExt::StartFixedUpdate(this);
  _isMovementStarted = true;
}

void Dasher::StopMovement() {
  UpdateSystemExt::StopFixedUpdate(this);
  _isMovementStarted = false;
  if (_rigidbody) _rigidbody->SetVelocity(Vector3(0.f));
}

void Dasher::SetPushAwayForce(const Vector3& direction, float force) {
  _pushAwayForceDir = Platform::SafeNormalize(direction);
  _pushAwayForce = force;
}

void Dasher::FadePushAwayForce(float dt) {
  _pushAwayForce = DasherRules::FadePushAwayForce(_pushAwayForce, _pushAwayFadeSpeed, dt);
}

// Movement comes before fading, so the first step feels the full push. At a fade speed of 5 and
// steps of 0.02 s, a force of 5 drops to 4.9 and is gone after a second.
void Dasher::OnSystemFixedUpdate(float deltaTime) {
  DoMovement(deltaTime);
  FadePushAwayForce(deltaTime);
}

// Turns the running direction and the facing separately: the velocity follows the direction, while
// forward catches up at its own pace.
void Dasher::DoMovement(float dt) {
  _currentDirection = DasherRules::InterpolateDirection(_currentDirection, _movementDirection,
                                                        _moveDirInterpolationSpeed, dt, _interpolateDirection);
  Vector3 forward = DasherRules::TurnForward(_transform->forward(), _currentDirection, _moveDirInterpolationSpeed, dt);
  if (glm::dot(forward, forward) > 1e-10f) _transform->SetForward(forward);
  if (_rigidbody)
    _rigidbody->SetVelocity(
        DasherRules::Velocity(_pushAwayForceDir, _pushAwayForce, _currentDirection, CurrentSpeed()));
}

// ---- eating

void Dasher::SetStartGrace(float protectedUntil, float unnoticedUntil) {
  _protectedUntil = protectedUntil;
  _unnoticedUntil = unnoticedUntil;
}

bool Dasher::IsProtected() const { return Platform::Time::time() < _protectedUntil; }

bool Dasher::IsUnnoticed() const { return Platform::Time::time() < _unnoticedUntil; }

// Food needs only to be available. A dasher must also be unprotected and lighter, or equal at the
// mass limit and closing in faster.
bool Dasher::CanConsume(const IFood* food) const {
  if (!food) return false;
  if (!food->IsDasher()) return DasherRules::CanConsume(false, food->CanBeConsumed(), food->Mass(), _mass);
  const auto* other = dynamic_cast<const Dasher*>(const_cast<IFood*>(food)->GetRealTarget());
  if (other && other->IsProtected()) return false;
  if (DasherRules::CanConsume(true, food->CanBeConsumed(), food->Mass(), _mass)) return true;
  // The eater's own copy is stopped here; with equal mass it would otherwise reach the tie rule.
  if (!other || other == this || !food->CanBeConsumed()) return false;
  // Equals at the limit: the way to the other is the way to the avatar
  // touched (a copy across an edge included); standing still closes on nobody.
  const Vector3 to = DasherRules::Flatten(food->Position() - Position());
  // Positive values mean closing in, and the higher one wins. An eater running straight at a
  // dasher that flees straight away gets 1 against -1 and eats; two meeting head-on get 1 and 1,
  // and neither does.
  const float mine = _isMovementStarted ? glm::dot(_currentDirection, to) : 0.f;
  const float theirs = other->IsMovementStarted() ? -glm::dot(other->CurrentDirection(), to) : 0.f;
  return DasherRules::EatsEqualAtTheLimit(food->Mass(), _mass, _massLimit, mine, theirs);
}

void Dasher::TryToConsumeFood(IFood* food) {
  if (!food) return;
  bool isDasher = food->IsDasher();
  if (isDasher && !CanConsumeDashers) return;
  if (!CanConsume(food) || food == static_cast<IFood*>(this)) return;
  // At the limit the food is still consumed, but adds no mass and no tiles.
  if (_mass < _massLimit) {
    if (isDasher) {
      auto* victim = dynamic_cast<Dasher*>(food->GetRealTarget());
      if (victim && victim->_tiledTower) {
        // The tiles are read now because Consume below cleans up the victim's tower.
        victim->_tiledTower->GetTilesPositionsAndRotations(_posBuffer, _rotationBuffer);
        // Met across an edge, the tiles set off from the victim's side nearest
        // the eater, not from the far end of the arena.
        const Vector3 across = victim->GetNearestAvatarFor(Position()).position() - victim->Position();
        // With a copy at x -21, the real victim at 19 and the eater at -20, each tile moves by
        // -40.
        for (Vector3& p : _posBuffer) p += across;
        int gain = DasherRules::GainFromDasher(victim->TowerSize(), _massRecievedFromOpponents, _mass, _massLimit);
        DasherRules::KeepLowest(_posBuffer, _rotationBuffer, gain);
        // The tower is not resized here: IncreaseAnim below adds the tiles from where they stood.
        SetMass(_mass + gain, false);
        if (_tiledTower) _tiledTower->IncreaseAnim(_posBuffer, _rotationBuffer);
      }
    } else {
      SetMass(_mass + food->Mass(), false);
      const Platform::Transform& t = food->Transform();
      if (_tiledTower) _tiledTower->IncreaseOneAnim(t.position(), t.rotation());
    }
  }
  food->Consume();
  if (_controlledByPlayer) {
    if (isDasher)
      Hub::CurrentPlayerConsumedDasher.Fire();
    else
      Hub::CurrentPlayerConsumedFood.Fire();
  }
  if (!_controlledByPlayer) return;
  if (isDasher) {
    // Shares its delay with tiles lost from the player's own tower, so a clash gives one pulse
    // instead of many; food pulses are not held back.
    PulseDamage();
  } else {
    Platform::Haptics::MediumPulse();
  }
}

void Dasher::PulseDamage() {
  if (!_controlledByPlayer) return;
  float now = Platform::Time::time();
  if (now - _lastDamageVibroTime <= _vibroDelay) return;
  _lastDamageVibroTime = now;
  Platform::Haptics::MediumPulse();
}

// Mass 3 hit for 5 is clamped to 0, and a dasher at zero is consumed.
void Dasher::TakeDamage(int damage) {
  SetMass(Platform::Mathf::Clamp(_mass - damage, 0, _massLimit), true);
  if (_mass == 0) Consume();
}

bool Dasher::CanBeConsumed() const { return IsCommissioned() && !_isConsumed; }

// Marks itself consumed first, so CanBeConsumed turns false before any signal goes out.
// Decommission comes last, since it hands the object back to the pool.
void Dasher::Consume() {
  _isConsumed = true;
  if (_rigidbody) _rigidbody->SetIsKinematic(true);
  if (_foodTrigger) _foodTrigger->StopDetection();
  StopMovement();
  DisableControl();
  if (_controlledByPlayer) Hub::CurrentPlayerConsumed.Fire();
  Decommission();
}

// ---- switches

void Dasher::EnableConsumtion() {
  if (_foodTrigger) _foodTrigger->StartDetection();
}
void Dasher::DisableConsumtion() {
  if (_foodTrigger) _foodTrigger->StopDetection();
}

void Dasher::EnableControl() {
  if (_hasAI) {
    if (_ai) _ai->SetEnabled(true);
  } else if (_controlledByPlayer && _selfPlayer) {
    _selfPlayer->SetEnabled(true);
  }
}

void Dasher::DisableControl() {
  if (_hasAI) {
    if (_ai) _ai->SetEnabled(false);
  } else if (_controlledByPlayer && _selfPlayer) {
    _selfPlayer->SetEnabled(false);
  }
}

void Dasher::ToggleGunFOV(bool active) {
  if (_gunFOVIndicator) _gunFOVIndicator->SetActive(active);
  if (_realDasher) _realDasher->ToggleGunFOV(active, _controlledByPlayer);
}

void Dasher::ToggleCrown(bool active) {
  if (auto* leader = Leader()) leader->ToggleCrown(active);
}

Platform::Transform* Dasher::GetNearestFakeFor(const Vector3& point) const {
  if (!_realDasher) return nullptr;
  auto* fake = _realDasher->GetNearestFakeFor(point);
  return fake ? &fake->Transform() : nullptr;
}

bool Dasher::ContaintsCollider(const Platform::Collider* collider) const {
  return std::find(_colliders.begin(), _colliders.end(), collider) != _colliders.end();
}

void Dasher::DisableCollision() {
  for (auto* c : _colliders) c->SetEnabled(false);
}
// Switches every listed collider on, whatever its state was before DisableCollision.
void Dasher::RestoreCollision() {
  for (auto* c : _colliders) c->SetEnabled(true);
}

// ---- contracts

Vector3 Dasher::Position() const { return _transform->position(); }
Platform::Transform& Dasher::Transform() const { return *_transform; }

// Skips null and repeated pursuers, so CurrentDasherPursuers counts each one once. The list holds
// plain pointers and owns none.
void Dasher::AddDasherPursuer(IPursuer* pursuer) {
  if (pursuer &&
      std::find(_currentDasherPursuers.begin(), _currentDasherPursuers.end(), pursuer) == _currentDasherPursuers.end())
    _currentDasherPursuers.push_back(pursuer);
}

void Dasher::RemoveDasherPursuer(IPursuer* pursuer) {
  auto it = std::find(_currentDasherPursuers.begin(), _currentDasherPursuers.end(), pursuer);
  if (it != _currentDasherPursuers.end()) _currentDasherPursuers.erase(it);
}

// Compares squared distances, which order the same way without a root. On a tie, or with no copy,
// the real transform is returned.
Platform::Transform& Dasher::GetNearestAvatarFor(const Vector3& pos) {
  Platform::Transform* fake = GetNearestFakeFor(pos);
  if (!fake) return *_transform;
  Vector3 df = fake->position() - pos;
  Vector3 dr = _transform->position() - pos;
  return glm::dot(df, df) < glm::dot(dr, dr) ? *fake : *_transform;
}

// Casts across from the behaviour to its pursuer side; null for a dasher without AI or a brain
// that is no pursuer. HasTimeoutFor then answers false, and SetTarget does nothing.
IPursuer* Dasher::Brain() const { return _hasAI ? dynamic_cast<IPursuer*>(_ai) : nullptr; }

bool Dasher::HasTimeoutFor(const ITargetable* target) const {
  IPursuer* brain = Brain();
  return brain && brain->HasTimeoutFor(target);
}

void Dasher::SetTarget(ITargetable* target) {
  if (IPursuer* brain = Brain()) brain->SetTarget(target);
}

// ---- match events

void Dasher::OnLevelWin() {
  if (!IsCommissioned()) return;
  _transform->SetForward(Platform::Vec3::back);
  StopMovement();
  DisableControl();
  if (_controlledByPlayer) StartRoutine(CollapseTower());
}

// Waits a second, then shrinks the tower's tiles; the win effect is left to the callback of that
// animation. _mass is not changed.
Platform::Routine Dasher::CollapseTower() {
  co_await Platform::WaitForSeconds{1.f};
  if (_tiledTower)
    _tiledTower->SetSizeAnim(0, _towerMaxCollapseTime, [this] {
      if (_effects) _effects->SpawnWinEffect();
    });
}

// ---- pool life

void Dasher::Commission() {
  // Copies are made before the signal, so OnCommission listeners can already reach them.
  if (_realDasher) _realDasher->CreateAllFakes();
  OnCommission.Fire();
}

void Dasher::Cleanup() {
  gameObject().SetActive(false);
  if (_realDasher) _realDasher->DecommissionFakes();
  if (_tiledTower) _tiledTower->Cleanup();
  if (_effects) _effects->Cleanup();
  DropTrail();
  StopMovement();
  if (_foodTrigger) _foodTrigger->StopDetection();
}

// Listeners are told while the object is still out of the pool. After ReturnToPool it may be
// handed out again, so nothing may follow that line.
void Dasher::Decommission() {
  if (!IsCommissioned()) return;
  Cleanup();
  Hub::DasherRemoved.Fire(this);
  Hub::FoodRemoved.Fire(this);
  Hub::TargetRemoved.Fire(this);
  OnDecommission.Fire();
  Pooling::PoolingExt::ReturnToPool(this);
}

// Covers a dasher switched off without StopMovement, so that no fixed update reaches an inactive
// object.
void Dasher::OnDisable() { UpdateSystemExt::StopFixedUpdate(this); }

}  // namespace Dashers
