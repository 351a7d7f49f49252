/*
 * Ties the names used in bot trees to the C++ types, tasks and members behind them.
 * RegisterBotTasks fills a given registry, with two templates covering tasks that share the same
 * fields. BotTaskRegistry builds one registry for the process on first use and hands out that same
 * one from then on.
 */
#include "ai/nodes/BotTasks.h"

#include "ai/nodes/Conditions.h"
#include "ai/nodes/MovementTasks.h"
#include "ai/nodes/TargetListTasks.h"
#include "platform/bt/TaskRegistry.h"

namespace AI::Nodes {

namespace {

using Platform::BT::FieldUse;

// Registers a dasher search with its full set of fields, so both searches are set up alike in a
// tree. T must have all these members, its own or inherited. The Equality strings are the
// spellings a tree uses for the Comparer values.
template <class T>
void RegisterDasherCheck(Platform::BT::TaskRegistry& r, const char* name) {
  r.Register<T>(name)
      .Field("CheckDistance", &T::CheckDistance)
      .Field("Mass", &T::Mass)
      .Enum("Equality", &T::Equality,
            {{"Less", Comparer::Less},
             {"LessEqual", Comparer::LessEqual},
             {"Greater", Comparer::Greater},
             {"GreaterEqual", Comparer::GreaterEqual}})
      .Field("IgnoreSelf", &T::IgnoreSelf)
      .Field("Results", &T::Results, FieldUse::VariableOnly);
}

// Serves the tasks whose one field is the list they work on. Targets is marked VariableOnly like
// Results and EntityTrmsInRange, the lists that the range checks fill in place for other tasks to
// use. A task with further fields, such as FilterTargetsByDistance, is registered by hand below.
template <class T>
void RegisterListTask(Platform::BT::TaskRegistry& r, const char* name) {
  r.Register<T>(name).Field("Targets", &T::Targets, FieldUse::VariableOnly);
}

}  // namespace

// The strings are what trees are loaded against, while the member pointers are checked by the
// compiler. A class or member can therefore be renamed as long as its string stays, but a changed
// string breaks the trees that use it.
void RegisterBotTasks(Platform::BT::TaskRegistry& r) {
  r.RegisterKind<AbstractAI*>("SharedAI");
  r.RegisterKind<AIControlledDasher*>("SharedAIControlledDasher");
  r.RegisterKind<Dashers::Dasher*>("SharedDasher");
  r.RegisterKind<DasherList>("SharedDasherList");
  r.RegisterKind<std::vector<Platform::Component*>>("SharedList");
  r.RegisterKind<Data::Contracts::ITargetable*>("SharedTarget");

  r.Register<HasFoodInRange>("HasFoodInRange")
      .Field("ExtraDetectionRange", &HasFoodInRange::ExtraDetectionRange)
      .Field("EntityTrmsInRange", &HasFoodInRange::EntityTrmsInRange, FieldUse::VariableOnly);
  RegisterDasherCheck<CheckForDashersInRadius>(r, "CheckForDashersInRadius");
  // Takes the same fields as the general search and differs in Accepts, which lets through only
  // dashers controlled by the player.
  RegisterDasherCheck<CheckForDangerPlayerInRadius>(r, "CheckForDangerPlayerInRadius");
  RegisterListTask<FilterTargetsByConsumption>(r, "FilterTargetsByConsumption");
  r.Register<FilterTargetsByDistance>("FilterTargetsByDistance")
      .Field("MaxDistance", &FilterTargetsByDistance::MaxDistance)
      .Field("Targets", &FilterTargetsByDistance::Targets, FieldUse::VariableOnly);
  RegisterListTask<FilterTargetsByMaxDasherPursuerCount>(r, "FilterTargetsByMaxDasherPursuerCount");
  RegisterListTask<FilterTargetsByPursuerTimeouts>(r, "FilterTargetsByPursuerTimeouts");
  RegisterListTask<SortTargetsByMass>(r, "SortTargetsByMass");
  r.Register<SetTargetFromList>("SetTargetFromList")
      .Field("Targets", &SetTargetFromList::Targets, FieldUse::VariableOnly)
      .Field("ByPriority", &SetTargetFromList::ByPriority);
  r.Register<RemoveTarget>("RemoveTarget");
  r.Register<DirectToRealTarget>("DirectToRealTarget");
  r.Register<FollowTarget>("FollowTarget").Field("MaxLead", &FollowTarget::MaxLead);
  r.Register<KeepDistanceToTarget>("KeepDistanceToTarget")
      .Field("_maintainedDistance", &KeepDistanceToTarget::_maintainedDistance);
  r.Register<FleeFromDashers>("FleeFromDashers")
      .Field("FleeFrom", &FleeFromDashers::FleeFrom, FieldUse::VariableOnly)
      .Field("NumberOfFleePoints", &FleeFromDashers::NumberOfFleePoints)
      .Field("PointGenerationRadius", &FleeFromDashers::PointGenerationRadius)
      .Field("NewPointEach", &FleeFromDashers::NewPointEach)
      .Field("ForwardShiftDistance", &FleeFromDashers::ForwardShiftDistance)
      .Field("IgnorePointsTooCloseThan", &FleeFromDashers::IgnorePointsTooCloseThan);
  r.Register<Wander>("Wander").Field("RepathDelay", &Wander::RepathDelay);
  r.Register<SetMovementDestination>("SetMovementDestination")
      .Field("TransformDest", &SetMovementDestination::TransformDest)
      .Field("TransformList", &SetMovementDestination::TransformList);
  r.Register<GetTargetMass>("GetTargetMass").Field("Result", &GetTargetMass::Result);
  r.Register<HasTarget>("HasTarget").Field("Invert", &HasTarget::Invert);
  r.Register<IsBattleMode>("IsBattleMode");
  r.Register<IsForcePursuit>("IsForcePursuit").Field("MayBeGivenUp", &IsForcePursuit::MayBeGivenUp);
  r.Register<IsTargetConsumable>("IsTargetConsumable");
  r.Register<IsTargetDasher>("IsTargetDasher");
}

const Platform::BT::TaskRegistry& BotTaskRegistry() {
  // The lambda runs once, on the first call, and the language makes other threads wait until it is
  // done, so callers get the registry with the tasks already in it. The inner static keeps the
  // object alive after the lambda returns, which the reference needs.
  static const Platform::BT::TaskRegistry& registry = []() -> Platform::BT::TaskRegistry& {
    static Platform::BT::TaskRegistry r;
    RegisterBotTasks(r);
    return r;
  }();
  return registry;
}

}  // namespace AI::Nodes
