#include "ai/AIControlledDasher.h"

#include "ai/TreeTicker.h"
#include "dashers/Dasher.h"
#include "framework/update/UpdateSystemExt.h"
#include "platform/bt/BehaviorTree.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace AI {

void AIControlledDasher::Awake() {
  AbstractAI::Awake();
  if (!_behaviour && _treeTicker) _treeTicker->_behavior = nullptr;
  if (!_dasher) return;
  auto& go = gameObject();
  _dasher->MassChanged
      .Subscribe([this](int mass) {
        if (_sharedMass) _sharedMass->SetValue(mass);
      })
      .AddTo(go);
  _dasher->OnCommission.Subscribe([this] { ResetToInitialState(); }).AddTo(go);
  _dasher->OnDecommission.Subscribe([this] { Cleanup(); }).AddTo(go);
}

bool AIControlledDasher::SetupBTVars() {
  if (!AbstractAI::SetupBTVars()) return false;
  Platform::BT::BehaviorTree& tree = *_behaviour;
  if (auto* v = tree.TryFind<Dashers::Dasher*>("SelfDasher")) v->SetValue(_dasher);
  if (auto* v = tree.TryFind<Platform::Weak<Platform::Transform>>("SelfTransform")) v->SetValue(&Transform());
  if (auto* v = tree.TryFind<AIControlledDasher*>("SelfAI")) v->SetValue(this);
  auto* food = tree.Find<std::vector<Platform::Weak<Platform::Transform>>>("FoodInProximity");
  _sharedMass = tree.Find<int>("SelfMass");
  if (!food || !_sharedMass) {
    _sharedMass = nullptr;
    return false;
  }
  if (food->Value().capacity() < InitialListCapacity) food->Value().reserve(InitialListCapacity);
  _sharedMass->SetValue(_dasher ? _dasher->Mass() : 0);
  return true;
}

void AIControlledDasher::OnEnable() {
  if (_treeTicker) _treeTicker->SetEnabled(true);
  UpdateSys::UpdateSystemExt::StartUpdate(this);
}

void AIControlledDasher::OnDisable() {
  if (_treeTicker) _treeTicker->SetEnabled(false);
  // A bot that comes back starts its tree from the root.
  if (_behaviour) _behaviour->Stop();
  UpdateSys::UpdateSystemExt::StopUpdate(this);
}

void AIControlledDasher::OnSystemUpdate(float deltaTime) { Tick(deltaTime); }

float AIControlledDasher::Radius() const { return _dasher ? _dasher->BodyRadius() : 1.f; }

Platform::Vector3 AIControlledDasher::Position() const {
  return _dasher ? _dasher->Position() : gameObject().transform().position();
}

Platform::Transform& AIControlledDasher::Transform() const {
  return _dasher ? _dasher->Transform() : gameObject().transform();
}

void AIControlledDasher::RestoreCollision() {
  if (_dasher) _dasher->RestoreCollision();
}

void AIControlledDasher::DisableCollision() {
  if (_dasher) _dasher->DisableCollision();
}

void AIControlledDasher::SetDestination(const Platform::Vector3& point) {
  AbstractAI::SetDestination(point);
  if (_dasher && !_dasher->IsMovementStarted()) _dasher->StartMovement();
}

// A path seen from a moving body turns by slivers every frame; steering after
// each would keep the tower swaying for nothing. Within a degree the dasher
// keeps its direction (the error is corrected once it grows past that).
void AIControlledDasher::SetMovementDirection(const Platform::Vector3& direction) {
  if (!_dasher) return;
  const Platform::Vector3 flat(direction.x, 0.f, direction.z);
  const float length = glm::length(flat);
  if (length > 0.00001f && glm::dot(flat / length, _dasher->MovementDirection()) >= kSteeringTolerance) return;
  _dasher->SetMovementDirection(direction);
}

// Chasers are counted on the real object: a copy may have been returned
// (and forgotten its real object) by the time the chase ends.
void AIControlledDasher::SetTarget(ITargetable* target) {
  ITargetable* before = RealTarget();
  AbstractAI::SetTarget(target);
  if (!_dasher) return;
  if (before && before != RealTarget()) before->RemoveDasherPursuer(_dasher);
  if (RealTarget()) RealTarget()->AddDasherPursuer(_dasher);
}

void AIControlledDasher::RemoveTarget() {
  if (RealTarget() && _dasher) RealTarget()->RemoveDasherPursuer(_dasher);
  AbstractAI::RemoveTarget();
}

}  // namespace AI
