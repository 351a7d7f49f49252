#include "dashers/tower/TileLocalMover.h"

#include <limits>
#include <utility>

#include "framework/update/UpdateSystemExt.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Dashers::Tower {

using Platform::Vector3;
using UpdateSys::UpdateSystemExt;

void TileLocalMover::Awake() {
  if (!_transform) _transform = &transform();
}

Platform::Transform& TileLocalMover::Target() const { return _transform ? *_transform : transform(); }

void TileLocalMover::MoveTo(const Vector3& pos, float duration, float delay, Callback callback) {
  float distance = glm::length(Target().localPosition() - pos);
  // A zero duration arrives on the next update.
  float speed = duration > 0.f ? distance / duration : std::numeric_limits<float>::max();
  MoveToWithSpeed(pos, speed, delay, std::move(callback));
}

void TileLocalMover::MoveToWithSpeed(const Vector3& pos, float speed, float delay, Callback callback) {
  _dest = pos;
  _speed = speed;
  _delay = delay;
  _callback = std::move(callback);
  _startMoveTime = Platform::Time::time();
  if (!_updateEnabled) {
    _updateEnabled = true;
    UpdateSystemExt::StartUpdate(this);
  }
}

void TileLocalMover::WarpToOriginalPos() {
  StopUpdates();
  Target().SetLocalPosition(OriginalPos);
}

void TileLocalMover::OnSystemUpdate(float deltaTime) {
  if (Platform::Time::time() < _startMoveTime + _delay) return;
  Platform::Transform& t = Target();
  if (Platform::VectorEquals(t.localPosition(), _dest)) {
    StopUpdates();
    // The callback may order the next move, so it is taken out first.
    Callback done = std::move(_callback);
    _callback = nullptr;
    if (done) done();
    return;
  }
  t.SetLocalPosition(Platform::MoveTowards(t.localPosition(), _dest, _speed * deltaTime));
}

void TileLocalMover::OnDisable() { StopUpdates(); }

void TileLocalMover::StopUpdates() {
  if (!_updateEnabled) return;
  _updateEnabled = false;
  UpdateSystemExt::StopUpdate(this);
}

}  // namespace Dashers::Tower
