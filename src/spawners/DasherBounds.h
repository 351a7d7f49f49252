#pragma once
#include "spawners/SpawnBounds.h"

namespace Spawners {

// A dasher spawn area: announced with Hub.DasherSpawnBoundsAdded.
class DasherBounds : public SpawnBounds {
 public:
  DASHERS_COMPONENT(DasherBounds, SpawnBounds)

 private:
 protected:
  void AfterInitialization(const Platform::Bounds& box) override;
};

}  // namespace Spawners
