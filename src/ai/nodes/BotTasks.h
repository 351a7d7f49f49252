#pragma once

namespace Platform::BT {
class TaskRegistry;
}

namespace AI::Nodes {

// Adds the game's variable kinds (SharedAI, SharedAIControlledDasher,
// SharedDasher, SharedDasherList, SharedList, SharedTarget) and tasks to a registry.
void RegisterBotTasks(Platform::BT::TaskRegistry& registry);

// The process's registry with the runtime's own nodes and the game's; bot
// trees are loaded against it.
const Platform::BT::TaskRegistry& BotTaskRegistry();

}  // namespace AI::Nodes
