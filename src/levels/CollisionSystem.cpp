/*
 * Copies the component's six layer masks into the static Masks values on Awake, overwriting what
 * was there before.
 */
#include "levels/CollisionSystem.h"

#include "levels/Masks.h"

namespace MaskUtil {

void CollisionSystem::Awake() {
  Masks::DasherOnly = DasherOnly;
  Masks::Consumable = Consumable;
  Masks::RealZones = RealZones;
  Masks::DasherSpawnTestMask = DasherSpawnTestMask;
  Masks::Obstacles = Obstacles;
  Masks::Teleporters = Teleporters;
}

}  // namespace MaskUtil
