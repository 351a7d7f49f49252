#include "app/autopilot/Sight.h"

#include "closed_space/Layers.h"
#include "contracts/IFood.h"
#include "dashers/Dasher.h"
#include "platform/physics/Physics.h"
#include "utility/ComponentLookup.h"

namespace App {

View Sight::Look(Dashers::Dasher& player) {
  const Platform::Vector3 me = player.transform().position();
  player.DisableCollision();
  const int n = Platform::Physics::OverlapSphereNonAlloc(me, searchRadius, _hits, ClosedSpace::Layers::Consumable);
  player.RestoreCollision();

  View view;
  float bestScore = 1e9f;
  for (int i = 0; i < n; ++i) {
    auto* food = Referencing::ComponentLookup::GetPhysRef<Data::Contracts::IFood>(_hits[static_cast<std::size_t>(i)]);
    if (!food || food->GetRealTarget() == static_cast<Data::Contracts::ITargetable*>(&player)) continue;
    Platform::Vector3 to = food->Position() - me;
    to.y = 0.f;
    const float d = glm::length(to);
    // At the mass limit an equal the player runs into is a bite, not a threat.
    if (food->IsDasher() && food->Mass() >= player.Mass() && !player.CanConsume(food)) {
      if (d < dangerRadius && d > 1e-3f) view.away -= to / d * (dangerRadius - d);
      continue;
    }
    if (!player.CanConsume(food)) continue;
    // Prefer near and heavy: a dasher worth eating beats a crumb next to it.
    const float score = d / (1.f + 0.1f * static_cast<float>(food->Mass()));
    if (score < bestScore) {
      bestScore = score;
      view.prey = d > 1e-3f ? to / d : Platform::Vec3::zero;
    }
  }
  return view;
}

Platform::Vector3 Sight::HuntDirection(const Dashers::Dasher& player, const std::vector<Dashers::Dasher*>& bots) {
  const Platform::Vector3 me = player.transform().position();
  Platform::Vector3 best{0.f};
  float nearest = 1e9f;
  // At the mass limit an equal bot is prey too: running at it wins the meeting.
  const bool atLimit = player.Mass() >= player._massLimit;
  for (Dashers::Dasher* bot : bots) {
    if (!player.CanConsume(bot) && !(atLimit && bot->CanBeConsumed() && bot->Mass() == player.Mass())) continue;
    Platform::Vector3 to = bot->GetNearestAvatarFor(me).position() - me;
    to.y = 0.f;
    const float d = glm::length(to);
    if (d < nearest && d > 1e-3f) {
      nearest = d;
      best = to / d;
    }
  }
  return best;
}

}  // namespace App
