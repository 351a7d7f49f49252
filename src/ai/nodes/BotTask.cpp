/*
 * Resolves the brain and dasher that bot tasks work on, preferring the brain's own dasher to one
 * found on the object.
 */
#include "ai/nodes/BotTask.h"

#include "ai/AIControlledDasher.h"
#include "dashers/Dasher.h"
#include "platform/core/GameObject.h"

namespace AI::Nodes {

void BotParts::FindParts(const Platform::GameObject* owner) {
  if (!owner) return;
  _ai = owner->GetComponent<AbstractAI>();
  _bot = dynamic_cast<AIControlledDasher*>(_ai);
  _dasher = _bot ? _bot->Dasher() : owner->GetComponent<Dashers::Dasher>();
}

}  // namespace AI::Nodes
