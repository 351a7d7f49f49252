/*
 * Each order fills a Leg, which Step moves frame by frame and Arrive closes by starting the return
 * leg or running the callback. A mover with an owner reports its start and stop through
 * CountMoving; one without registers itself for updates. The moving flag guards both paths, so
 * starts and stops stay paired.
 */
#include "dashers/tower/TileLocalMover.h"

#include <limits>
#include <utility>

#include "dashers/tower/TowerBendController.h"
#include "framework/update/UpdateSystemExt.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Dashers::Tower {

using Platform::Vector3;
using UpdateSys::UpdateSystemExt;

TileLocalMover::TileLocalMover() { _ownLeg.mover = this; }

// A mover that goes before its owner leaves the owner's list.
TileLocalMover::~TileLocalMover() {
  if (_owner) _owner->Forget(*this);
}

void TileLocalMover::Awake() {
  if (!_transform) _transform = &transform();
  _leg->target = _transform;
}

Platform::Transform& TileLocalMover::Target() const { return _transform ? *_transform : transform(); }

void TileLocalMover::SetTarget(Platform::Transform* target) {
  _transform = target;
  _leg->target = &Target();
}

void TileLocalMover::MoveTo(const Vector3& pos, float duration, float delay, Callback callback) {
  // Measured when the order is given, so a delayed move keeps this speed: 2 units in 0.5 s gives 4
  // units per second.
  float distance = glm::length(Target().localPosition() - pos);
  // A zero duration arrives on the next update.
  float speed = duration > 0.f ? distance / duration : std::numeric_limits<float>::max();
  MoveToWithSpeed(pos, speed, delay, std::move(callback));
}

void TileLocalMover::MoveToWithSpeed(const Vector3& pos, float speed, float delay, Callback callback) {
  _returnPending = false;  // a new order replaces a pending return leg
  _callback = std::move(callback);
  Leg& leg = *_leg;
  leg.target = &Target();
  leg.dest = pos;
  leg.speed = speed;
  leg.startsAt = Platform::Time::time() + delay;
  leg.followUp = static_cast<bool>(_callback);
  // An order given in mid-move only rewrites the leg; counting it again would leave the owner's
  // count too high after the single stop.
  if (!leg.moving) {
    leg.moving = true;
    if (_owner)
      _owner->CountMoving(*this, 1);
    else
      UpdateSystemExt::StartUpdate(this);
  }
}

void TileLocalMover::MoveThereAndBack(const Vector3& there, float duration, const Vector3& back, float backDuration,
                                      float backDelay) {
  // MoveTo has to come first: it clears _returnPending and sets followUp from its empty callback,
  // so the return leg is recorded after it.
  MoveTo(there, duration);
  _returnPending = true;
  _returnPos = back;
  _returnDuration = backDuration;
  _returnDelay = backDelay;
  _leg->followUp = true;
}

void TileLocalMover::WarpToOriginalPos() {
  StopUpdates();
  _returnPending = false;
  Target().SetLocalPosition(OriginalPos);
}

// The frame that snaps to dest still returns false; the next call finds the distance under 1e-5
// and reports the arrival.
bool TileLocalMover::Step(Leg& leg, float now, float deltaTime) {
  if (now < leg.startsAt) return false;
  Platform::Transform& t = *leg.target;
  // The arrival test and the step share one distance (what VectorEquals and
  // MoveTowards would each work out again).
  const Vector3 here = t.localPosition();
  const Vector3 way = leg.dest - here;
  const float distance = glm::length(way);
  if (distance < 1e-5f) return true;
  const float step = leg.speed * deltaTime;
  t.SetLocalPosition(distance <= step || distance == 0.f ? leg.dest : here + way / distance * step);
  return false;
}

void TileLocalMover::Advance(float deltaTime) {
  if (Step(*_leg, Platform::Time::time(), deltaTime)) Arrive();
}

void TileLocalMover::Arrive() {
  // Stopping first lets the MoveTo below, or one ordered by the callback, find an idle leg and
  // start it again.
  StopUpdates();
  if (_returnPending) {
    _returnPending = false;
    MoveTo(_returnPos, _returnDuration, _returnDelay);
    return;
  }
  // The callback may order the next move, so it is taken out first.
  Callback done = std::move(_callback);
  _callback = nullptr;
  _leg->followUp = false;
  if (done) done();
}

void TileLocalMover::OnDisable() {
  StopUpdates();
  _returnPending = false;
}

void TileLocalMover::StopUpdates() {
  Leg& leg = *_leg;
  if (!leg.moving) return;
  leg.moving = false;
  if (_owner)
    _owner->CountMoving(*this, -1);
  else
    UpdateSystemExt::StopUpdate(this);
}

}  // namespace Dashers::Tower
