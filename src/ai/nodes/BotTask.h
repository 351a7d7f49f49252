#pragma once
#include "platform/bt/Task.h"
#include "platform/core/Math.h"

namespace Dashers {
class Dasher;
}

namespace AI {
class AbstractAI;
class AIControlledDasher;
}  // namespace AI

namespace AI::Nodes {

inline float SqrMagnitude(const Platform::Vector3& v) { return glm::dot(v, v); }

// Finds the bot's brain and dasher on the tree's object when the tree wakes.
// A task without the parts it needs fails every update.
class BotParts {
 protected:
  void FindParts(const Platform::GameObject* owner);
  AbstractAI* _ai = nullptr;
  AIControlledDasher* _bot = nullptr;
  Dashers::Dasher* _dasher = nullptr;
};

class BotAction : public Platform::BT::Action, protected BotParts {
 public:
  void OnAwake() override { FindParts(Owner()); }
};

class BotConditional : public Platform::BT::Conditional, protected BotParts {
 public:
  void OnAwake() override { FindParts(Owner()); }
};

}  // namespace AI::Nodes
