#include "content/BotBrain.h"

#include "ai/AIControlledDasher.h"
#include "dashers/Dasher.h"
#include "platform/core/GameObject.h"
#include "platform/nav/Seeker.h"

namespace Content {

void BuildBrain(Platform::GameObject& root, Dashers::Dasher& dasher) {
  auto& seeker = root.AddComponent<Platform::Seeker>();
  auto& brain = root.AddComponent<AI::AIControlledDasher>();
  brain._dasher = &dasher;
  brain._seeker = &seeker;
  brain.SetEnabled(false);
  dasher._ai = &brain;
}

}  // namespace Content
