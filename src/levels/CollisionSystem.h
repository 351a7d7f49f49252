#pragma once
#include "platform/core/Behaviour.h"

namespace MaskUtil {

// Scene component holding the layer masks; publishes them to Masks when it
// is created.
class CollisionSystem : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(CollisionSystem, Platform::Behaviour)
  int DasherOnly = 0;
  int Consumable = 0;
  int RealZones = 0;
  int DasherSpawnTestMask = 0;
  int Obstacles = 0;
  int Teleporters = 0;

 protected:
  void Awake() override;
};

}  // namespace MaskUtil
