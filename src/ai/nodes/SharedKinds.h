#pragma once
#include <vector>

#include "platform/bt/SharedVariable.h"
#include "platform/core/Weak.h"

namespace Platform {
class Component;
class Transform;
}  // namespace Platform
namespace Dashers {
class Dasher;
}
namespace Data::Contracts {
class ITargetable;
}

namespace AI {
class AbstractAI;
class AIControlledDasher;
}  // namespace AI

namespace AI::Nodes {

// The game's kinds of tree variable. Dashers and targets are pooled and live
// as long as the scene, so plain pointers are safe to hold.
using TransformList = std::vector<Platform::Weak<Platform::Transform>>;
using DasherList = std::vector<Dashers::Dasher*>;
using SharedAI = Platform::BT::SharedVariable<AbstractAI*>;
using SharedAIControlledDasher = Platform::BT::SharedVariable<AIControlledDasher*>;
using SharedDasher = Platform::BT::SharedVariable<Dashers::Dasher*>;
using SharedDasherList = Platform::BT::SharedVariable<DasherList>;
using SharedList = Platform::BT::SharedVariable<std::vector<Platform::Component*>>;
using SharedTarget = Platform::BT::SharedVariable<Data::Contracts::ITargetable*>;

// How a found mass m is compared with a task's Mass M.
enum class Comparer : int { Less = 0, LessEqual = 1, Greater = 2, GreaterEqual = 3 };

constexpr bool Compare(Comparer c, int m, int M) {
  switch (c) {
    case Comparer::Less: return m < M;
    case Comparer::LessEqual: return m <= M;
    case Comparer::Greater: return m > M;
    case Comparer::GreaterEqual: return m >= M;
  }
  return false;
}

}  // namespace AI::Nodes
