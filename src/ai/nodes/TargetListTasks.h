#pragma once
#include "ai/nodes/BotTask.h"
#include "ai/nodes/SharedKinds.h"

namespace AI::Nodes {

// Filters walk Targets from the last entry to the first and remove in place.

// Drops entries that are not food this bot's dasher can eat.
class FilterTargetsByConsumption : public BotConditional {
 public:
  Platform::BT::VarRef<TransformList> Targets;
  Platform::BT::TaskStatus OnUpdate() override;
};

// Drops entries farther than MaxDistance from the bot; the square is taken
// when the tree wakes. Always Success.
class FilterTargetsByDistance : public BotAction {
 public:
  Platform::BT::VarRef<float> MaxDistance{10.f};
  Platform::BT::VarRef<TransformList> Targets;
  void OnAwake() override;
  Platform::BT::TaskStatus OnUpdate() override;

 private:
  float _maxDistanceSqr = 0.f;
};

// Keeps entries with room for one more pursuer.
class FilterTargetsByMaxDasherPursuerCount : public BotConditional {
 public:
  Platform::BT::VarRef<TransformList> Targets;
  Platform::BT::TaskStatus OnUpdate() override;
};

// Drops entries the bot has given up on for now.
class FilterTargetsByPursuerTimeouts : public BotConditional {
 public:
  Platform::BT::VarRef<TransformList> Targets;
  Platform::BT::TaskStatus OnUpdate() override;
};

// Heaviest first (not stable). Success.
class SortTargetsByMass : public BotAction {
 public:
  Platform::BT::VarRef<TransformList> Targets;
  Platform::BT::TaskStatus OnUpdate() override;
};

// The first entry, or with ByPriority the first of the greatest
// TargetPriority, becomes the brain's target.
class SetTargetFromList : public BotAction {
 public:
  Platform::BT::VarRef<TransformList> Targets;
  bool ByPriority = false;
  Platform::BT::TaskStatus OnUpdate() override;
};

}  // namespace AI::Nodes
