#pragma once
#include "spawners/SpawnBounds.h"

namespace Spawners {

// A dasher spawn area: announced with Hub.DasherSpawnBoundsAdded.
class DasherBounds : public SpawnBounds {
 protected:
  void AfterInitialization(const Platform::Bounds& box) override;
};

}  // namespace Spawners
