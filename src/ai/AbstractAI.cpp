/*
 * Turns a destination and a target into steering and keeps the timers that a bot's behaviour tree
 * decides by. A new destination only marks a repath; Tick later asks the seeker for a path, the
 * seeker's callback stores its points, and following ticks hand the direction of the next point to
 * SetMovementDirection. Pursuit, attack and wander durations are reached through pointers,
 * normally into the tree's own variables, so the tree sees every countdown and roll.
 */
#include "ai/AbstractAI.h"

#include <algorithm>

#include "ai/AISettingsBlock.h"
#include "contracts/ITargetable.h"
#include "framework/signals/Hub.h"
#include "platform/bt/BehaviorTree.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/nav/Path.h"
#include "platform/nav/Seeker.h"

namespace AI {

namespace {
constexpr std::size_t kTimeoutCapacity = 32;
constexpr std::size_t kPathCapacity = 64;

// Compares squared lengths, which spares a square root.
bool SamePoint(const Platform::Vector3& a, const Platform::Vector3& b) {
  const Platform::Vector3 d = a - b;
  return glm::dot(d, d) < 0.00001f * 0.00001f;
}
}  // namespace

AbstractAI::~AbstractAI() { ReleaseClaimedPath(); }

void AbstractAI::Awake() {
  _timeouts.reserve(kTimeoutCapacity);
  _timeoutQueue.reserve(kTimeoutCapacity);
  _path.reserve(kPathCapacity);
  // The call is virtual, so a tree that lacks a variable needed only by a derived brain is refused
  // as well.
  if (_behaviour && !SetupBTVars()) RefuseTree("lacks a variable the brain needs");
  if (_seeker) _seeker->SetPathCallback([this](Platform::Path& path) { OnPathComplete(path); });
  Data::Hub::TargetRemoved
      .Subscribe([this](ITargetable* removed) {
        // A mirrored copy held as target goes with its real object.
        if (Target && (Target == removed || _realTarget == removed)) RemoveTarget();
      })
      .AddTo(gameObject());
}

bool AbstractAI::SetupBTVars() {
  auto* pursuit = _behaviour->Find<float>("PursuitDuration");
  auto* attack = _behaviour->Find<float>("BattleAttackDuration");
  auto* wander = _behaviour->Find<float>("WanderDuration");
  // Nothing is bound until all three are found; from then on the pointers live only as long as the
  // tree does.
  if (!pursuit || !attack || !wander) return false;
  _pursuitDuration = &pursuit->Value();
  _battleAttackDuration = &attack->Value();
  _wanderDuration = &wander->Value();
  return true;
}

void AbstractAI::RefuseTree(const char* what) {
  Platform::Log::Error("AbstractAI:: (" + gameObject().name() + ") tree " + _behaviour->FileName() + " " + what +
                       "; the bot stands idle");
  // A derived setup can fail after the base one has bound these to the tree, so they move to the
  // brain's own fields before the tree is destroyed.
  _pursuitDuration = &_ownPursuitDuration;
  _battleAttackDuration = &_ownBattleAttackDuration;
  _wanderDuration = &_ownWanderDuration;
  _behaviour.reset();
}

void AbstractAI::SetDestination(const Platform::Vector3& point) {
  _moveDest = point;
  _shouldRepath = true;
}

void AbstractAI::SetDestination(const Platform::Transform& transform) { SetDestination(transform.position()); }

void AbstractAI::SetTarget(ITargetable* target) {
  Target = target;
  _realTarget = target ? target->GetRealTarget() : nullptr;
  // Setting the same target again also restarts its pursuit time.
  if (target) *_pursuitDuration = _minMaxPursuitDuration.Roll();
}

// The forced state lasts until RemoveTarget, which also runs when the pursuit time is up.
void AbstractAI::ForcePursuit(ITargetable* target, bool mayBeGivenUp) {
  IsForcePursuit = true;
  ForcePursuitMayBeGivenUp = mayBeGivenUp;
  SetTarget(target);
}

void AbstractAI::RemoveTarget() {
  Target = nullptr;
  _realTarget = nullptr;
  IsForcePursuit = false;
}

bool AbstractAI::HasTimeoutFor(const ITargetable* target) const {
  return target && std::find(_timeouts.begin(), _timeouts.end(), target) != _timeouts.end();
}

void AbstractAI::SetBattleMode(bool value) {
  _battleMode = value;
  if (value) *_battleAttackDuration = _minMaxAttackDuration.Roll();
}

void AbstractAI::ApplySettings(const AISettingsBlock& settings) {
  _wanderingEnabled = settings.WanderingEnabled;
  _minMaxWanderDuration.SetMin(settings.MinWanderDutation);
  _minMaxWanderDuration.SetMax(settings.MaxWanderDuration);
  _minMaxWanderTimeout.SetMin(settings.MinWanderTimeout);
  _minMaxWanderTimeout.SetMax(settings.MaxWanderTimeout);
  _playerNoticeDistance = settings.PlayerNoticeDistance;
  _aimLead = settings.AimLead;
}

void AbstractAI::ForceReapth() {
  if (!Target) return;
  SetDestination(Target->Position());
  // Asks at once, without waiting for the repath rate.
  RequestPath();
}

void AbstractAI::DirectToRealTarget() {
  if (!Target) return;
  ITargetable* real = Target->GetRealTarget();
  if (real && real != Target) SetTarget(real);
}

void AbstractAI::ResetToInitialState() {
  // The list answers lookups and the queue holds the countdowns, so both must change together.
  _timeouts.clear();
  _timeoutQueue.clear();
  _battleMode = false;
  RemoveTarget();
}

void AbstractAI::Cleanup() {
  RemoveTarget();
  ReleaseClaimedPath();
  _path.clear();
  _pathIndex = 0;
  _lastReachedTime = 0.f;
  *_wanderDuration = 0.f;
}

void AbstractAI::ReleaseClaimedPath() {
  if (_claimedPath) _claimedPath->Release(this);
  _claimedPath = nullptr;
}

void AbstractAI::OnPathComplete(Platform::Path& path) {
  // The old claim goes even when the new path failed, but the points copied from it stay and are
  // still followed.
  ReleaseClaimedPath();
  if (path.error) return;
  _path.assign(path.vectorPath.begin(), path.vectorPath.end());
  _pathIndex = 0;
  path.Claim(this);
  _claimedPath = &path;
}

void AbstractAI::RequestPath() {
  if (_seeker) _seeker->StartPath(Position(), _moveDest);
  _lastRepath = Platform::Time::time();
}

void AbstractAI::Tick(float dt) {
  TraversePath();
  // Battle mode freezes pursuit time and timeouts alike.
  if (!_battleMode) {
    // Runs backwards so that erasing an entry skips none.
    for (std::size_t i = _timeoutQueue.size(); i-- > 0;) {
      PursuitTimeoutData& entry = _timeoutQueue[i];
      entry.Timeout -= dt;
      if (entry.Timeout <= 0.f) {
        auto it = std::find(_timeouts.begin(), _timeouts.end(), entry.Target);
        if (it != _timeouts.end()) _timeouts.erase(it);
        _timeoutQueue.erase(_timeoutQueue.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
    if (Target) {
      const float v = *_pursuitDuration;
      if (v - dt <= 0.f) AddPursuitTimeout();
      *_pursuitDuration = v - dt;
    }
  } else {
    // Attack and retreat alternate: with 0.01 s of attack left and a dt of 0.02, the attack ends
    // at -0.01, a retreat is rolled, and the next tick counts that down.
    if (*_battleAttackDuration > 0.f) {
      *_battleAttackDuration -= dt;
      if (*_battleAttackDuration <= 0.f) _battleRetreatDuration = _minMaxRetreatDuration.Roll();
    } else {
      _battleRetreatDuration -= dt;
      if (_battleRetreatDuration <= 0.f) *_battleAttackDuration = _minMaxAttackDuration.Roll();
    }
  }
  if (_wanderingEnabled) {
    if (*_wanderDuration > 0.f) {
      *_wanderDuration -= dt;
      if (*_wanderDuration <= 0.f) _wanderTimeout = _minMaxWanderTimeout.Roll();
    } else {
      _wanderTimeout -= dt;
      if (_wanderTimeout <= 0.f) *_wanderDuration = _minMaxWanderDuration.Roll();
    }
  }
}

void AbstractAI::AddPursuitTimeout() {
  // A target already on timeout gets no second entry and stays the target.
  if (HasTimeoutFor(Target)) return;
  _timeouts.push_back(Target);
  _timeoutQueue.push_back({Target, _minMaxPursuitTimeout.Roll()});
  RemoveTarget();
}

void AbstractAI::TraversePath() {
  const float now = Platform::Time::time();
  // After an arrival, an unchanged destination causes neither a path request nor steering until
  // the delay has passed.
  if (now - _lastReachedTime < _delayBeforeRepathToSamePoint && SamePoint(_moveDest, _lastEndPointReached)) return;
  if (_shouldRepath && now - _lastRepath > _repathRate) RequestPath();
  Platform::Vector3 direction;
  // An empty path must not get through, since it would count as an arrival.
  if (!_path.empty() && TryGetNextDirection(direction)) SetMovementDirection(direction);
}

bool AbstractAI::TryGetNextDirection(Platform::Vector3& direction) {
  const Platform::Vector3 p = Position();
  const float r = Radius();
  const int count = static_cast<int>(_path.size());
  while (_pathIndex < count) {
    const Platform::Vector3 d = _path[static_cast<std::size_t>(_pathIndex)] - p;
    // Points within the body's radius count as passed: with radius 1 and points 0.5, 0.8 and 3
    // away, the index moves to the third. The direction returned is not normalized.
    if (glm::dot(d, d) > r * r) {
      direction = d;
      return true;
    }
    ++_pathIndex;
  }
  _lastEndPointReached = _moveDest;
  _lastReachedTime = Platform::Time::time();
  return false;
}

}  // namespace AI
