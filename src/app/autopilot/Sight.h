#pragma once
#include <array>
#include <vector>

#include "platform/core/Math.h"

namespace Platform {
class Collider;
}
namespace Dashers {
class Dasher;
}

namespace App {

// What the player's dasher has in view, as the autopilot weighs it: the best
// thing to eat close by and the push away from bigger dashers too close.
struct View {
  Platform::Vector3 prey{0.f};  // unit vector towards the best bite; zero when none is in sight
  Platform::Vector3 away{0.f};  // away from the bigger dashers, stronger the closer they are
};

// The autopilot's eyes: one overlap query around the player into a fixed
// buffer (copies across an edge included, since they are consumable too).
class Sight {
 public:
  float searchRadius = 14.f;
  float dangerRadius = 9.f;

  View Look(Dashers::Dasher& player);
  // Towards the nearest bot the player can eat, wherever it is, across the
  // edges too; zero when there is none.
  static Platform::Vector3 HuntDirection(const Dashers::Dasher& player, const std::vector<Dashers::Dasher*>& bots);

 private:
  std::array<Platform::Collider*, 64> _hits{};
};

}  // namespace App
