/*
 * Narrows, orders and finally picks from a shared list of transforms. The tasks edit that list in
 * place, so each one sees what the tasks run before it left behind. Entries are transforms, and
 * every task looks up the food or target interface it needs anew on each update. Most filters
 * report Failure once the list is empty, which lets a tree stop before choosing a target.
 */
#include "ai/nodes/TargetListTasks.h"

#include <algorithm>

#include "ai/AIControlledDasher.h"
#include "dashers/Dasher.h"
#include "platform/core/StableSort.h"
#include "platform/core/Transform.h"
#include "utility/ComponentLookup.h"

namespace AI::Nodes {

using Data::Contracts::IFood;
using Data::Contracts::ITargetable;
using Platform::BT::TaskStatus;

namespace {

template <class T>
T* Lookup(const Platform::Weak<Platform::Transform>& entry) {
  return Referencing::ComponentLookup::GetPhysRef<T>(static_cast<const Platform::Component*>(entry.Get()));
}

// Removes, from the last entry to the first, those `drop` says to.
template <class F>
void RemoveFromEnd(TransformList& list, F&& drop) {
  // Going backwards, an erase shifts only entries already visited, so none is skipped and the
  // survivors keep their order. The test before the decrement ends the unsigned index cleanly at
  // zero, also for an empty list.
  for (std::size_t i = list.size(); i-- > 0;)
    if (drop(list[i])) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}

TaskStatus NotEmpty(const TransformList& list) { return list.empty() ? TaskStatus::Failure : TaskStatus::Success; }

}  // namespace

TaskStatus FilterTargetsByConsumption::OnUpdate() {
  if (!_dasher) return TaskStatus::Failure;
  RemoveFromEnd(Targets.Value(), [this](const auto& e) {
    IFood* food = Lookup<IFood>(e);
    return !food || !_dasher->CanConsume(food);
  });
  return NotEmpty(Targets.Value());
}

void FilterTargetsByDistance::OnAwake() {
  BotAction::OnAwake();
  _maxDistanceSqr = MaxDistance.Value() * MaxDistance.Value();
}

TaskStatus FilterTargetsByDistance::OnUpdate() {
  if (!_ai) return TaskStatus::Failure;
  const Platform::Vector3 at = _ai->Position();
  RemoveFromEnd(Targets.Value(), [&](const auto& e) {
    ITargetable* t = Lookup<ITargetable>(e);
    // An entry exactly at the maximum distance stays.
    return !t || SqrMagnitude(t->Position() - at) > _maxDistanceSqr;
  });
  return TaskStatus::Success;
}

TaskStatus FilterTargetsByMaxDasherPursuerCount::OnUpdate() {
  RemoveFromEnd(Targets.Value(), [](const auto& e) {
    ITargetable* t = Lookup<ITargetable>(e);
    // With a maximum of 3, a target with 2 pursuers stays (3 < 3 is false) and one with 3 goes (3
    // < 4).
    return !t || t->MaxDasherPursuers() < t->CurrentDasherPursuers() + 1;
  });
  return NotEmpty(Targets.Value());
}

TaskStatus FilterTargetsByPursuerTimeouts::OnUpdate() {
  if (!_ai) return TaskStatus::Failure;
  RemoveFromEnd(Targets.Value(), [this](const auto& e) {
    ITargetable* t = Lookup<ITargetable>(e);
    // Checks the entry and its real target, so a timeout on the real object also rules out its
    // copies. Unlike in the other filters, an entry without a target stays.
    return t && (_ai->HasTimeoutFor(t) || _ai->HasTimeoutFor(t->GetRealTarget()));
  });
  return NotEmpty(Targets.Value());
}

TaskStatus SortTargetsByMass::OnUpdate() {
  auto mass = [](const Platform::Weak<Platform::Transform>& e) {
    const IFood* food = Lookup<IFood>(e);
    // Entries that are not food sort behind any mass of 0 or more.
    return food ? food->Mass() : -1;
  };
  auto& list = Targets.Value();
  Platform::StableSort(list.begin(), list.end(), [&](const auto& a, const auto& b) { return mass(a) > mass(b); });
  return TaskStatus::Success;
}

TaskStatus SetTargetFromList::OnUpdate() {
  auto& list = Targets.Value();
  if (!_ai || list.empty()) return TaskStatus::Failure;
  ITargetable* chosen = nullptr;
  if (!ByPriority) {
    chosen = Lookup<ITargetable>(list.front());
  } else {
    for (const auto& e : list) {
      ITargetable* t = Lookup<ITargetable>(e);
      // The strict comparison keeps the earlier entry on a tie: priorities 2, 5, 5 choose the
      // second.
      if (t && (!chosen || t->TargetPriority() > chosen->TargetPriority())) chosen = t;
    }
  }
  // The brain keeps its present target when nothing was chosen.
  if (!chosen) return TaskStatus::Failure;
  _ai->SetTarget(chosen);
  return TaskStatus::Success;
}

}  // namespace AI::Nodes
