/*
 * Payload of the Hub's SpawnFoodRequest signal; a default-built record asks for zero food.
 */
#pragma once
#include "platform/core/Math.h"

namespace Data {

struct FoodSpawnData {
  Platform::Vector3 Position{0.f};
  float IgnoreConsumptionTime = 0.f;
  float ExtraVelocity = 0.f;
  bool MoveFood = false;
  bool DissolveFood = false;
  int FoodCount = 0;
};

}  // namespace Data
