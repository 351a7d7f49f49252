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
  _returnPending = false;  // a new order replaces a pending return leg
  _dest = pos;
  _speed = speed;
  _delay = delay;
  _callback = std::move(callback);
  _startMoveTime = Platform::Time::time();
  if (!_updateEnabled) {
    _updateEnabled = true;
    if (!_steppedByOwner) UpdateSystemExt::StartUpdate(this);
  }
}

void TileLocalMover::MoveThereAndBack(const Vector3& there, float duration, const Vector3& back, float backDuration,
                                      float backDelay) {
  MoveTo(there, duration);
  _returnPending = true;
  _returnPos = back;
  _returnDuration = backDuration;
  _returnDelay = backDelay;
}

void TileLocalMover::WarpToOriginalPos() {
  StopUpdates();
  _returnPending = false;
  Target().SetLocalPosition(OriginalPos);
}

void TileLocalMover::SetSteppedByOwner(bool byOwner) {
  if (byOwner == _steppedByOwner) return;
  _steppedByOwner = byOwner;
  if (!_updateEnabled) return;
  if (byOwner)
    UpdateSystemExt::StopUpdate(this);
  else
    UpdateSystemExt::StartUpdate(this);
}

void TileLocalMover::Advance(float deltaTime) {
  if (Platform::Time::time() < _startMoveTime + _delay) return;
  Platform::Transform& t = Target();
  // The arrival test and the step share one distance (what VectorEquals and
  // MoveTowards would each work out again).
  const Vector3 here = t.localPosition();
  const Vector3 way = _dest - here;
  const float distance = glm::length(way);
  if (distance < 1e-5f) {
    StopUpdates();
    if (_returnPending) {
      _returnPending = false;
      MoveTo(_returnPos, _returnDuration, _returnDelay);
      return;
    }
    // The callback may order the next move, so it is taken out first.
    Callback done = std::move(_callback);
    _callback = nullptr;
    if (done) done();
    return;
  }
  const float step = _speed * deltaTime;
  t.SetLocalPosition(distance <= step || distance == 0.f ? _dest : here + way / distance * step);
}

void TileLocalMover::OnDisable() {
  StopUpdates();
  _returnPending = false;
}

void TileLocalMover::StopUpdates() {
  if (!_updateEnabled) return;
  _updateEnabled = false;
  if (!_steppedByOwner) UpdateSystemExt::StopUpdate(this);
}

}  // namespace Dashers::Tower
