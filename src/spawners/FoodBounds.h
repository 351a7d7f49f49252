#pragma once
#include "spawners/SpawnBounds.h"

namespace Spawners {

// A food area: announced with Hub.FoodBoundsAdded.
class FoodBounds : public SpawnBounds {
 public:
  DASHERS_COMPONENT(FoodBounds, SpawnBounds)

 private:
 protected:
  void AfterInitialization(const Platform::Bounds& box) override;
};

}  // namespace Spawners
