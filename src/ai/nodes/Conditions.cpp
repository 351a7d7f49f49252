/*
 * Answers the questions a bot's tree asks before it acts, as success or failure. Two checks sweep
 * a sphere around the bot and leave what they found in a list shared with other tasks. The rest
 * read the state of the brain, such as its current target, battle mode or forced pursuit. Without
 * a brain each of them fails.
 */
#include "ai/nodes/Conditions.h"

#include "ai/AIControlledDasher.h"
#include "dashers/Dasher.h"
#include "levels/Masks.h"
#include "platform/core/Transform.h"

namespace AI::Nodes {

using Platform::BT::TaskStatus;

namespace {
TaskStatus Result(bool success) { return success ? TaskStatus::Success : TaskStatus::Failure; }
}  // namespace

void HasFoodInRange::OnAwake() {
  // The base call finds the brain and the dasher; without it both stay null and the task fails on
  // every update.
  BotConditional::OnAwake();
  if (EntityTrmsInRange.Value().capacity() < BufferSize) EntityTrmsInRange.Value().reserve(BufferSize);
}

TaskStatus HasFoodInRange::OnUpdate() {
  if (!_ai || !_dasher || !_list) return TaskStatus::Failure;
  const Platform::Vector3 at = _ai->Position();
  const float r = _ai->Radius() + ExtraDetectionRange.Value();
  const int n = Platform::Physics::OverlapSphereNonAlloc(at, r, _hits, MaskUtil::Masks::Consumable);
  // Emptying the list first keeps finds from an earlier sweep out of this one.
  _list->clear();
  for (int i = 0; i < n; ++i) {
    auto* food = Referencing::ComponentLookup::GetPhysRef<Data::Contracts::IFood>(_hits[static_cast<std::size_t>(i)]);
    // The bot's own dasher is food too and can turn up in its own sweep. The cast brings both
    // pointers to the same base so that they can be compared.
    if (!food || food == static_cast<Data::Contracts::IFood*>(_dasher) || !_dasher->CanConsume(food)) continue;
    if (food->IsDasher() && !Notices(*food, at)) continue;
    Platform::Transform* t = &food->Transform();
    // A food's colliders may be hit more than once; it is one candidate.
    if (std::find(_list->begin(), _list->end(), t) != _list->end()) continue;
    _list->push_back(t);
  }
  if (_list->empty()) return TaskStatus::Failure;
  Platform::StableSort(_list->begin(), _list->end(), [&at](const auto& a, const auto& b) {
    return SqrMagnitude(a->position() - at) < SqrMagnitude(b->position() - at);
  });
  return TaskStatus::Success;
}

// Who controls the dasher is asked of the real object, but the distance is measured to the one
// that was hit, so a nearby mirrored copy of the player counts as near. With a notice distance of
// 10, a player 8 away passes (64 against 100) and one 12 away does not (144).
bool HasFoodInRange::Notices(Data::Contracts::IFood& dasher, const Platform::Vector3& at) const {
  const auto* d = dynamic_cast<const Dashers::Dasher*>(dasher.GetRealTarget());
  if (!d || !d->IsControlledByPlayer()) return true;
  // A player just starting is not prey yet; on gentle levels only a near one is.
  if (d->IsUnnoticed()) return false;
  const float notice = _ai->PlayerNoticeDistance();
  return notice <= 0.f || SqrMagnitude(dasher.Position() - at) <= notice * notice;
}

void CheckForDashersInRadius::OnAwake() {
  BotConditional::OnAwake();
  if (Results.Value().capacity() < BufferSize) Results.Value().reserve(BufferSize);
}

// Binds the list that OnUpdate writes to; until this has run the check fails. IgnoreSelf is read
// once per start, whereas CheckDistance and Mass are read anew on each update.
void CheckForDashersInRadius::OnStart() {
  _list = &Results.Value();
  _ignoreSelf = IgnoreSelf.Value();
}

TaskStatus CheckForDashersInRadius::OnUpdate() {
  if (!_ai || !_list) return TaskStatus::Failure;
  const Platform::Vector3 at = _dasher ? _dasher->Position() : _ai->Position();
  const int n = Platform::Physics::OverlapSphereNonAlloc(at, _ai->Radius() + CheckDistance.Value(), _hits,
                                                         MaskUtil::Masks::DasherOnly);
  _list->clear();
  const int mass = Mass.Value();
  for (int i = 0; i < n; ++i) {
    const Platform::Collider* hit = _hits[static_cast<std::size_t>(i)];
    auto* d = Referencing::ComponentLookup::GetPhysRef<Dashers::Dasher>(hit);
    // A copy across the edge is seen as the dasher it mirrors.
    if (auto* copy = d ? nullptr : Referencing::ComponentLookup::GetPhysRef<Data::Contracts::IFood>(hit);
        copy && copy->IsDasher())
      d = dynamic_cast<Dashers::Dasher*>(copy->GetRealTarget());
    // The found dasher's mass goes in first and the Mass field second; swapping them would turn
    // Less into Greater.
    if (!d || !Accepts(*d) || !Compare(Equality, d->Mass(), mass)) continue;
    if (std::find(_list->begin(), _list->end(), d) != _list->end()) continue;
    _list->push_back(d);
  }
  // Copies were resolved to their real dasher above, so one erase also covers the bot's own copy.
  // It must come before the result, or a bot alone in range would count itself as a find.
  if (_ignoreSelf && _dasher) std::erase(*_list, _dasher);
  return Result(!_list->empty());
}

bool CheckForDangerPlayerInRadius::Accepts(const Dashers::Dasher& dasher) const {
  return dasher.IsControlledByPlayer();
}

TaskStatus HasTarget::OnUpdate() {
  if (!_ai) return TaskStatus::Failure;
  // With Invert set, success means there is no target. A missing brain has failed already and is
  // not inverted.
  return Result(_ai->HasTarget() != Invert);
}

TaskStatus IsBattleMode::OnUpdate() { return Result(_ai && _ai->BattleMode()); }

TaskStatus IsForcePursuit::OnUpdate() {
  // MayBeGivenUp narrows the question: when it is set, a forced pursuit that must be seen through
  // counts as failure.
  return Result(_ai && _ai->IsForcePursuit && (!MayBeGivenUp || _ai->ForcePursuitMayBeGivenUp));
}

TaskStatus IsTargetConsumable::OnUpdate() {
  if (!_ai || !_dasher || !_ai->Target) return TaskStatus::Failure;
  auto* food = dynamic_cast<Data::Contracts::IFood*>(_ai->Target);
  return Result(food && _dasher->CanConsume(food));
}

// The cast of a null target gives null, so having no target fails as well. The target is judged as
// it is held, not by the real object behind it.
TaskStatus IsTargetDasher::OnUpdate() { return Result(_ai && dynamic_cast<Dashers::Dasher*>(_ai->Target) != nullptr); }

}  // namespace AI::Nodes
