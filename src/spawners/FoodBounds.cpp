/*
 * Hands a food area's box to the hub whenever SetScale runs.
 */
#include "spawners/FoodBounds.h"

#include "framework/signals/Hub.h"

namespace Spawners {

void FoodBounds::AfterInitialization(const Platform::Bounds& box) { ::Data::Hub::FoodBoundsAdded.Fire(box); }

}  // namespace Spawners
