#include "dashers/tower/TowerBendController.h"

#include <algorithm>

#include "dashers/tower/TileLocalMover.h"
#include "framework/update/UpdateSystemExt.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

namespace Dashers::Tower {

using Platform::Vector3;

void TowerBendController::ResetToInitialState() {
  _lastSpeed = Vector3(0.f);
  _lastUpdateTime = -_updateDelay;
  for (TileLocalMover* mover : _movers) mover->SetSteppedByOwner(false);
  _movers.clear();
}

void TowerBendController::AddMover(TileLocalMover* mover) {
  if (!mover) return;
  mover->SetSteppedByOwner(true);
  _movers.push_back(mover);
}

void TowerBendController::RemoveMover(TileLocalMover* mover) {
  auto it = std::find(_movers.begin(), _movers.end(), mover);
  if (it == _movers.end()) return;
  mover->SetSteppedByOwner(false);
  _movers.erase(it);
}

void TowerBendController::OnEnable() { UpdateSys::UpdateSystemExt::StartUpdate(this); }
void TowerBendController::OnDisable() { UpdateSys::UpdateSystemExt::StopUpdate(this); }

void TowerBendController::OnSystemUpdate(float deltaTime) {
  for (std::size_t i = 0; i < _movers.size(); ++i)
    if (_movers[i]->IsMoving()) _movers[i]->Advance(deltaTime);
}

void TowerBendController::FixedUpdate() {
  if (!enabled() || !_rigidbody) return;
  Sample(_rigidbody->velocity(), Platform::Time::time());
}

void TowerBendController::Sample(const Vector3& velocity, float now) {
  if (!(now > _lastUpdateTime + _updateDelay)) return;
  _lastUpdateTime = now;
  Vector3 offset = (velocity - _lastSpeed) * _magnitudeMultiplierToTiles.Evaluate(static_cast<float>(_movers.size()));
  float length = glm::length(offset);
  _lastSpeed = velocity;
  for (TileLocalMover* mover : _movers) {
    mover->MoveTo(mover->OriginalPos + offset, _tilesMoveTime);
    length *= 1.f - _magnitudeFadingToBottom;
    offset = Platform::ClampMagnitude(offset, length);
  }
}

}  // namespace Dashers::Tower
