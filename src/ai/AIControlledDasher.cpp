#include "ai/AIControlledDasher.h"

#include "dashers/Dasher.h"
#include "framework/update/UpdateSystemExt.h"
#include "platform/core/GameObject.h"

namespace AI {

void AIControlledDasher::Awake() {
  AbstractAI::Awake();
  if (!_dasher) return;
  auto& go = gameObject();
  _dasher->OnCommission.Subscribe([this] { ResetToInitialState(); }).AddTo(go);
  _dasher->OnDecommission.Subscribe([this] { Cleanup(); }).AddTo(go);
}

void AIControlledDasher::SetupBTVars() { AbstractAI::SetupBTVars(); }

void AIControlledDasher::OnEnable() { UpdateSys::UpdateSystemExt::StartUpdate(this); }

void AIControlledDasher::OnDisable() { UpdateSys::UpdateSystemExt::StopUpdate(this); }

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

void AIControlledDasher::SetMovementDirection(const Platform::Vector3& direction) {
  if (_dasher) _dasher->SetMovementDirection(direction);
}

void AIControlledDasher::SetTarget(ITargetable* target) {
  if (Target && Target != target && _dasher) Target->RemoveDasherPursuer(_dasher);
  AbstractAI::SetTarget(target);
  if (Target && _dasher) Target->AddDasherPursuer(_dasher);
}

void AIControlledDasher::RemoveTarget() {
  if (Target && _dasher) Target->RemoveDasherPursuer(_dasher);
  AbstractAI::RemoveTarget();
}

}  // namespace AI
