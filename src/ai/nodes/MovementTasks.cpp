/*
 * Turns a bot's situation into one destination per update, handed to the brain through
 * SetDestination, or changes the target the brain holds. The tasks that chase or keep distance
 * work from the target's avatar nearest the bot, so they head for the copy that is closer. Fleeing
 * and wandering pick random points and keep them for a while, using stored times to decide when to
 * pick again. Tasks that lack a brain, a target or a usable input return Failure before setting
 * anything.
 */
#include "ai/nodes/MovementTasks.h"

#include <algorithm>

#include "ai/AIControlledDasher.h"
#include "dashers/Dasher.h"
#include "levels/LevelCenter.h"
#include "platform/core/Random.h"
#include "platform/core/StableSort.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/nav/PathFinder.h"

namespace AI::Nodes {

using Platform::Vector3;
using Platform::BT::TaskStatus;

TaskStatus RemoveTarget::OnUpdate() {
  if (!_ai) return TaskStatus::Failure;
  _ai->RemoveTarget();
  return TaskStatus::Success;
}

TaskStatus DirectToRealTarget::OnUpdate() {
  if (!_ai) return TaskStatus::Failure;
  _ai->DirectToRealTarget();
  return TaskStatus::Success;
}

// The lead time is the distance divided by the bot's own speed, capped at maxLead. At 10 units and
// speed 5 that is 2 s; a cap of 1.5 and prey moving at 4 put the point 6 units ahead. The early
// return also keeps a standing bot from dividing by zero.
Vector3 FollowTarget::LeadPoint(const Vector3& avatar, const Vector3& self, const Vector3& preyVelocity, float ownSpeed,
                                float maxLead) {
  if (ownSpeed <= 0.01f || maxLead <= 0.f) return avatar;
  const float lead = std::min(glm::distance(avatar, self) / ownSpeed, maxLead);
  return avatar + preyVelocity * lead;
}

TaskStatus FollowTarget::OnUpdate() {
  if (!_ai || !_ai->Target) return TaskStatus::Failure;
  const Vector3 self = _ai->Position();
  Vector3 dest = _ai->Target->GetNearestAvatarFor(self).position();
  // The cast gives null for a target that is not a dasher, which is then chased without a lead.
  const auto* prey = dynamic_cast<const Dashers::Dasher*>(_ai->Target->GetRealTarget());
  if (prey && _dasher && prey->IsMovementStarted())
    dest = LeadPoint(dest, self, prey->CurrentDirection() * prey->CurrentSpeed(), _dasher->CurrentSpeed(), MaxLead);
  _ai->SetDestination(dest);
  return TaskStatus::Running;
}

// Scales the offset from avatar to bot to the wanted length. With distance 6, a bot 10 away gets
// factor 0.6 and closes in, while one 3 away gets factor 2 and backs off. Coinciding positions
// have no direction to scale.
Vector3 KeepDistanceToTarget::KeptPoint(const Vector3& avatar, const Vector3& self, float distance) {
  const Vector3 away = self - avatar;
  const float length = glm::length(away);
  if (length < 0.00001f) return avatar;
  return avatar + away * (distance / length);
}

TaskStatus KeepDistanceToTarget::OnUpdate() {
  if (!_ai || !_ai->Target) return TaskStatus::Failure;
  const Vector3 self = _ai->Position();
  _ai->SetDestination(KeptPoint(_ai->Target->GetNearestAvatarFor(self).position(), self, _maintainedDistance));
  return TaskStatus::Running;
}

bool FleeFromDashers::Discarded(const Vector3& point, const Vector3& self, std::span<const Vector3> threats,
                                float ignoreCloserThan) {
  // The extra unit applies even at zero: a setting of 2 discards points less than 3 units away,
  // compared as 9 squared.
  const float tooClose = ignoreCloserThan + 1.f;
  if (SqrMagnitude(point - self) < tooClose * tooClose) return true;
  for (const Vector3& threat : threats)
    if (SqrMagnitude(point - threat) <= 1.f) return true;
  return false;
}

void FleeFromDashers::OnAwake() {
  BotAction::OnAwake();
  _threats.reserve(32);
  _generated.reserve(MaxFleePoints);
  _valid.reserve(MaxFleePoints);
}

void FleeFromDashers::OnStart() {
  _fleeFrom = &FleeFrom.Value();
  // At least one point must be generated, since OnUpdate falls back on the front of that list; the
  // upper bound stays within the capacity reserved in OnAwake.
  _count = std::clamp(NumberOfFleePoints.Value(), 1, MaxFleePoints);
  _radius = PointGenerationRadius.Value();
  _each = NewPointEach.Value();
}

TaskStatus FleeFromDashers::OnUpdate() {
  if (!_ai || !_fleeFrom || _fleeFrom->empty()) return TaskStatus::Failure;
  const float now = Platform::Time::time();
  // Between picks the destination set earlier stays in force. The very low starting time lets the
  // first update through.
  if (now - _lastPointTime < _each) return TaskStatus::Running;

  const Vector3 s = _ai->Position();
  Vector3 t(0.f), d(0.f);
  _threats.clear();
  for (Dashers::Dasher* threat : *_fleeFrom) {
    // Near an edge the threat may be the copy across it: run from that one.
    const Vector3 p = threat->GetNearestAvatarFor(s).position();
    _threats.push_back(p);
    t += p;
    const Vector3 away = s - p;
    const float length = glm::length(away);
    // Each threat adds a unit vector, so a near one weighs no more than a far one in the mean.
    if (length > 0.00001f) d += away / length;
  }
  const float n = static_cast<float>(_threats.size());
  t /= n;
  d /= n;
  d.y = 0.f;
  // A threat on top of the bot gives no direction: run where it is heading.
  if (SqrMagnitude(d) < 1e-8f) d = _ai->Transform().forward();
  d.y = 0.f;
  // A forward vector that is vertical flattens to zero and cannot be normalized, so a fixed
  // direction stands in.
  d = SqrMagnitude(d) < 1e-8f ? Vector3(0.f, 0.f, 1.f) : glm::normalize(d);

  const Vector3 c = s + d * (ForwardShiftDistance.Value() + 1.f);
  const float spread = _radius + 1.f;
  _generated.clear();
  for (int i = 0; i < _count; ++i) {
    const Platform::Vector2 uv = Platform::Random::insideUnitCircle();
    _generated.push_back(
        Platform::PathFinder::GetNearest(Vector3(c.x + spread * uv.x, c.y, c.z + spread * uv.y), true));
  }
  // A smaller dot product means farther along d: points 5 and 2 units past the threats' mean t
  // give -5 and -2, so the first leads.
  Platform::StableSort(_generated.begin(), _generated.end(),
                       [&](const Vector3& a, const Vector3& b) { return glm::dot(t - a, d) < glm::dot(t - b, d); });
  _valid.assign(_generated.begin(), _generated.end());
  const float ignore = IgnorePointsTooCloseThan.Value();
  std::erase_if(_valid, [&](const Vector3& p) { return Discarded(p, s, _threats, ignore); });
  // When every point is discarded, the farthest one is used anyway, so the bot keeps moving.
  _ai->SetDestination(_valid.empty() ? _generated.front() : _valid.front());
  _lastPointTime = now;
  return TaskStatus::Running;
}

TaskStatus Wander::OnUpdate() {
  if (!_ai) return TaskStatus::Failure;
  const float now = Platform::Time::time();
  const float r = _ai->Radius();
  // Arrival means being within the bot's own radius of the point; _picked keeps the initial zero
  // destination from counting as reached.
  const bool arrived = _picked && SqrMagnitude(_ai->Position() - _destination) <= r * r;
  if (!_picked || now - _lastPick >= RepathDelay.Value() || arrived) {
    const Vector3 centre = Levels::LevelCenter::Pos();
    const Platform::Vector2 uv = Platform::Random::insideUnitCircle() * Levels::LevelCenter::LevelSize();
    _destination = Vector3(centre.x + uv.x, centre.y, centre.z + uv.y);
    _ai->SetDestination(_destination);
    _lastPick = now;
    _picked = true;
  }
  return TaskStatus::Success;
}

TaskStatus SetMovementDestination::OnUpdate() {
  if (!_ai) return TaskStatus::Failure;
  // A transform that is no longer there falls through to the list, of which just the first entry
  // is tried.
  if (Platform::Transform* dest = TransformDest.Value().Get()) {
    _ai->SetDestination(dest->position());
    return TaskStatus::Success;
  }
  const auto& list = TransformList.Value();
  if (list.empty() || !list.front()) return TaskStatus::Failure;
  _ai->SetDestination(list.front()->position());
  return TaskStatus::Success;
}

TaskStatus GetTargetMass::OnUpdate() {
  if (!_ai || !_ai->Target) return TaskStatus::Failure;
  Result.SetValue(static_cast<float>(_ai->Target->Mass()));
  return TaskStatus::Success;
}

}  // namespace AI::Nodes
