#pragma once
#include "platform/host/Engine.h"

namespace MaskUtil {

// The collision layer masks every subsystem reads; the scene's
// CollisionSystem fills them when it is created.
class Masks {
 public:
  static inline int DasherOnly = 0;
  static inline int Consumable = 0;
  static inline int RealZones = 0;
  static inline int DasherSpawnTestMask = 0;
  static inline int Obstacles = 0;
  static inline int Teleporters = 0;

  // Whether the layer's bit is set in the mask (layers outside 0..31 never are).
  static bool Include(int mask, int layer) {
    if (layer < 0 || layer > 31) return false;
    const unsigned bit = 1u << static_cast<unsigned>(layer);
    return (static_cast<unsigned>(mask) | bit) == static_cast<unsigned>(mask);
  }
  static void Reset() { DasherOnly = Consumable = RealZones = DasherSpawnTestMask = Obstacles = Teleporters = 0; }

 private:
  // In the header, so that every program reading the masks installs it.
  static inline const bool _resetRegistered = Platform::Engine::RegisterReset(&Masks::Reset);
};

}  // namespace MaskUtil
