#pragma once

namespace Levels {

class IntRandomizationPreset;

// How many opponents (MinQuantity to MaxQuantity) roll their mass from Preset.
struct MassRndToQuantityData {
  int MinQuantity = 0;
  int MaxQuantity = 0;
  const IntRandomizationPreset* Preset = nullptr;
};

}  // namespace Levels
