/*
 * Steers a food item along waypoint paths and keeps its animation state in step with its copies.
 * StartWander registers it for fixed updates; a throttled tick then asks the seeker for paths and
 * picks a direction, while the fixed step turns that direction into velocity and facing. Results
 * arrive through OnPathComplete, which copies the waypoints and holds a claim on the path object
 * until the next result, a teleport or OnDisable releases it.
 */
#include "food/Walker.h"

#include <algorithm>

#include "closed_space/FakeObject.h"
#include "closed_space/RealObject.h"
#include "closed_space/TeleporterTarget.h"
#include "framework/update/UpdateSystemExt.h"
#include "levels/LevelCenter.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/nav/Path.h"
#include "platform/nav/Seeker.h"
#include "platform/physics/Rigidbody.h"
#include "presentation/ShaderAnimator.h"

namespace Foods {

namespace {
Platform::Vector3 MoveTowards(const Platform::Vector3& from, const Platform::Vector3& to, float maxStep) {
  const Platform::Vector3 d = to - from;
  const float len = glm::length(d);
  // Landing exactly on the target within one step prevents overshoot, and the tiny-length test
  // keeps the division below away from zero.
  if (len <= maxStep || len < 1e-6f) return to;
  return from + d / len * maxStep;
}
Platform::Vector3 Normalized(const Platform::Vector3& v) {
  const float len = glm::length(v);
  return len > 1e-6f ? v / len : Platform::Vector3(0.f);
}
}  // namespace

Platform::Transform& Walker::Root() const { return _transform ? *_transform : transform(); }

void Walker::Awake() {
  if (_seeker) _seeker->SetPathCallback([this](Platform::Path& path) { OnPathComplete(path); });
  if (_teleporterTarget)
    gameObject().TieSubscription(_teleporterTarget->AfterTeleportOccured.Subscribe([this] { OnTeleported(); }));
  PlayState(_idleAnimIndex);
}

// Its copies follow the zones of its new side at once, and the old path, laid
// out on the side it left, would walk it straight back over the edge.
void Walker::OnTeleported() {
  if (_realObject && _bodyCollider) _realObject->RefindRealZones(*_bodyCollider, _hitsBuffer);
  ReleaseClaimedPath();
  _path.clear();
  _hasPath = false;
  _pathIndex = 0;
  if (_wandering) Repath();
}

void Walker::OnEnable() {
  // Backdating both stamps by their own delays lets the first tick and the first path request
  // through once the clock is above 0: with a delay of 5 the test reads now > -5 + 5.
  _lastRepathTime = -_repathDealy;
  _lastTickTime = -_tickDelay;
}

void Walker::OnDisable() {
  UpdateSys::UpdateSystemExt::StopFixedUpdate(this);
  _wandering = false;
  ReleaseClaimedPath();
}

void Walker::StartWander() {
  SetMovementDirection(Root().forward());
  PlayState(_runAnimIndex);
  UpdateSys::UpdateSystemExt::StartFixedUpdate(this);
  _wandering = true;
}

void Walker::StopWander() {
  PlayState(_idleAnimIndex);
  UpdateSys::UpdateSystemExt::StopFixedUpdate(this);
  _wandering = false;
}

void Walker::EnableKinematic() {
  if (_rigidbody) _rigidbody->SetIsKinematic(true);
}
void Walker::DisableKinematic() {
  if (_rigidbody) _rigidbody->SetIsKinematic(false);
}
void Walker::ResetAngularVelocity() {
  if (_rigidbody) _rigidbody->SetAngularVelocity(Platform::Vector3(0.f));
}

void Walker::OnSystemFixedUpdate(float) {
  const float now = Platform::Time::time();
  if (now > _lastTickTime + _tickDelay) {
    TraversePath();
    _lastTickTime = now;
  }
  // Velocity is written on every fixed step, not just on ticks, so a speed change made by physics
  // is overwritten at the next step.
  if (_rigidbody) _rigidbody->SetVelocity(_movementDirection * _speed);
  if (glm::length(_movementDirection) > 1e-6f) Root().SetForward(_movementDirection);
}

void Walker::TraversePath() {
  const float now = Platform::Time::time();
  // The size is cast before subtracting, so an empty path gives -1 and cannot match an index of 0;
  // unsigned arithmetic would wrap instead.
  const bool headingForLast = _hasPath && _pathIndex == static_cast<int>(_path.size()) - 1;
  // Heading for the last waypoint also asks for a new path, so a replacement can arrive before
  // this one runs out.
  if (now > _lastRepathTime + _repathDealy || !_hasPath || headingForLast) Repath();
  if (!_hasPath) return;
  if (_path.empty()) return;
  Platform::Vector3 direction;
  if (FindMovementDirection(direction)) SetMovementDirection(direction);
}

// Skips waypoints within 1 unit, comparing squared length to avoid a root: an offset of (0.6, 0,
// 0.6) gives 0.72 and is passed, (1, 0, 1) gives 2 and is steered for. The index keeps its
// progress between ticks. On false the caller leaves the current direction alone, so the walker
// carries straight on.
bool Walker::FindMovementDirection(Platform::Vector3& direction) {
  direction = Platform::Vector3(0.f);
  const Platform::Vector3 position = Root().position();
  while (_pathIndex < static_cast<int>(_path.size())) {
    const Platform::Vector3 toPoint = _path[static_cast<std::size_t>(_pathIndex)] - position;
    if (glm::dot(toPoint, toPoint) > 1.f) {
      direction = toPoint;
      return true;
    }
    ++_pathIndex;
  }
  return false;
}

void Walker::SetMovementDirection(const Platform::Vector3& direction) {
  const Platform::Vector3 wanted = Normalized(direction);
  // The blend of two unit vectors is shorter than 1 in mid-turn, so it is normalized again to keep
  // the speed constant.
  _movementDirection = Normalized(MoveTowards(_movementDirection, wanted, _moveDirInterpolationSpeed));
}

Platform::Vector3 Walker::FindDestRelativelyToSelf() const {
  const Platform::Vector3 c = ::Levels::LevelCenter::Pos();
  const float half = ::Levels::LevelCenter::LevelSize() * 0.5f;
  const Platform::Vector3 p = Root().position();
  const float r = _findDestRadius;
  float x = c.x + Platform::Random::Range(p.x - r, p.x + r);
  const float z0 = Platform::Random::Range(p.z - r, p.z + r);
  float z = c.z + z0;
  // Clamping keeps the goal inside the level square: with the centre at 0 and a size of 40, a
  // drawn x of 23 becomes 20.
  x = std::clamp(x, c.x - half, c.x + half);
  z = std::clamp(z, c.z - half, c.z + half);
  return {x, c.y, z};
}

void Walker::Repath() {
  _moveDest = FindDestRelativelyToSelf();
  if (_seeker) _seeker->StartPath(Root().position(), _moveDest);
  _lastRepathTime = Platform::Time::time();
}

void Walker::OnPathComplete(Platform::Path& path) {
  ReleaseClaimedPath();
  // A failed search leaves the earlier waypoints and index in place, so the walker can finish the
  // old path.
  if (path.error) return;
  _path.assign(path.vectorPath.begin(), path.vectorPath.end());
  _hasPath = true;
  _pathIndex = 0;
  path.Claim(this);
  _claimedPath = &path;
}

void Walker::ReleaseClaimedPath() {
  if (!_claimedPath) return;
  _claimedPath->Release(this);
  _claimedPath = nullptr;
}

void Walker::PlayState(int index) {
  if (_animator) _animator->PlayState(index);
  if (!_realObject) return;
  for (ClosedSpace::FakeObject* fake : _realObject->Fakes())
    if (fake && fake->ShaderAnimator()) fake->ShaderAnimator()->PlayState(index);
}

}  // namespace Foods
