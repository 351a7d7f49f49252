#include "dashers/tower/TowerBendController.h"

#include <algorithm>

#include "dashers/tower/TileLocalMover.h"
#include "framework/update/UpdateSystemExt.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace Dashers::Tower {

using Platform::Vector3;

TowerBendController::~TowerBendController() {
  // Movers that outlive the tower keep their moves as their own.
  while (!_movers.empty()) HandBack(_movers.size() - 1);
}

void TowerBendController::ResetToInitialState() {
  _lastSpeed = Vector3(0.f);
  _lastUpdateTime = -_updateDelay;
  while (!_movers.empty()) HandBack(_movers.size() - 1);
}

void TowerBendController::ReserveMovers(std::size_t count) {
  _movers.reserve(count);
  _legs.reserve(count);
  Relink(0);
}

void TowerBendController::AddMover(TileLocalMover* mover) {
  if (!mover) return;
  if (mover->_owner) {
    if (mover->_owner == this) return;
    mover->_owner->RemoveMover(mover);
  }
  // Its own update stops; the loop goes on with the move where it is.
  if (mover->IsMoving()) UpdateSys::UpdateSystemExt::StopUpdate(mover);
  const TileLocalMover::Leg* before = _legs.data();
  _legs.push_back(*mover->_leg);
  _movers.push_back(mover);
  mover->_owner = this;
  Relink(_legs.data() == before ? _legs.size() - 1 : 0);
}

void TowerBendController::RemoveMover(TileLocalMover* mover) {
  auto it = std::find(_movers.begin(), _movers.end(), mover);
  if (it != _movers.end()) HandBack(static_cast<std::size_t>(it - _movers.begin()));
}

void TowerBendController::HandBack(std::size_t index) {
  TileLocalMover* mover = _movers[index];
  mover->_ownLeg = _legs[index];
  mover->_leg = &mover->_ownLeg;
  mover->_owner = nullptr;
  _movers.erase(_movers.begin() + static_cast<std::ptrdiff_t>(index));
  _legs.erase(_legs.begin() + static_cast<std::ptrdiff_t>(index));
  Relink(index);
  if (mover->IsMoving()) UpdateSys::UpdateSystemExt::StartUpdate(mover);
}

void TowerBendController::Forget(TileLocalMover& mover) {
  auto it = std::find(_movers.begin(), _movers.end(), &mover);
  if (it == _movers.end()) return;
  const auto index = static_cast<std::size_t>(it - _movers.begin());
  mover._leg = &mover._ownLeg;
  mover._owner = nullptr;
  _movers.erase(it);
  _legs.erase(_legs.begin() + static_cast<std::ptrdiff_t>(index));
  Relink(index);
}

void TowerBendController::Relink(std::size_t from) {
  for (std::size_t i = from; i < _legs.size(); ++i) _legs[i].mover->_leg = &_legs[i];
}

void TowerBendController::OnEnable() { UpdateSys::UpdateSystemExt::StartUpdate(this); }
void TowerBendController::OnDisable() { UpdateSys::UpdateSystemExt::StopUpdate(this); }

namespace {
constexpr std::size_t kPrefetchAhead = 4;
void Prefetch(const Platform::Transform* t) {
  const char* p = reinterpret_cast<const char*>(t);
  for (std::size_t at = 0; at < sizeof(Platform::Transform); at += 64) __builtin_prefetch(p + at, 1);
}
}  // namespace

void TowerBendController::OnSystemUpdate(float deltaTime) {
  const float now = Platform::Time::time();
  // By index: an arrival's callback may add or remove movers.
  for (std::size_t i = 0; i < _legs.size(); ++i) {
    // The models' transforms lie apart in memory: ask for those a few legs
    // ahead while this one is worked out.
    if (i + kPrefetchAhead < _legs.size() && _legs[i + kPrefetchAhead].moving)
      Prefetch(_legs[i + kPrefetchAhead].target);
    TileLocalMover::Leg& leg = _legs[i];
    if (!leg.moving || !TileLocalMover::Step(leg, now, deltaTime)) continue;
    if (leg.followUp)
      leg.mover->Arrive();
    else
      leg.moving = false;
  }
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
