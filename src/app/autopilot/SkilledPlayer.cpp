#include "app/autopilot/SkilledPlayer.h"

#include <cmath>

#include "dashers/Dasher.h"

namespace App {

Platform::Vector3 SkilledPlayer::Choose(Dashers::Dasher& player, Sight& sight,
                                        const std::vector<Dashers::Dasher*>& bots, float clock) const {
  const View view = sight.Look(player);
  Platform::Vector3 best = view.prey;
  // Food no longer helps at the mass limit, and with nothing in sight the
  // bots left are what ends the match: go after them, as a player follows the
  // arrows at the screen's edges.
  if (player.Mass() >= player._massLimit || glm::length(best) < 1e-3f) {
    const Platform::Vector3 hunt = Sight::HuntDirection(player, bots);
    if (glm::length(hunt) > 1e-3f) best = hunt;
  }
  Platform::Vector3 dir = best * 1.f + view.away * 0.6f;
  if (glm::length(dir) < 1e-3f) {
    // Nothing in sight: sweep in a slow curve so new ground comes into view.
    const float a = clock * 0.35f;
    dir = {Platform::Mathf::Sin(a), 0.f, Platform::Mathf::Cos(a)};
  }
  return Platform::SafeNormalize(dir);
}

}  // namespace App
