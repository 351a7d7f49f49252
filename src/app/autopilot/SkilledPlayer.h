#pragma once
#include <vector>

#include "app/autopilot/Sight.h"
#include "platform/core/Math.h"

namespace Dashers {
class Dasher;
}

namespace App {

// The skilled player's way to run: towards the nearest food it can eat, away
// from bigger dashers close by, after the nearest bot it can eat when food no
// longer helps (at the mass limit) or none is in sight, wherever that bot is,
// and in a slow sweep when nothing is.
class SkilledPlayer {
 public:
  Platform::Vector3 Choose(Dashers::Dasher& player, Sight& sight, const std::vector<Dashers::Dasher*>& bots,
                           float clock) const;
};

}  // namespace App
