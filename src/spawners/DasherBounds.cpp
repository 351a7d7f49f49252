/*
 * Hands a dasher area's box to the hub whenever SetScale runs.
 */
#include "spawners/DasherBounds.h"

#include "framework/signals/Hub.h"

namespace Spawners {

void DasherBounds::AfterInitialization(const Platform::Bounds& box) { ::Data::Hub::DasherSpawnBoundsAdded.Fire(box); }

}  // namespace Spawners
