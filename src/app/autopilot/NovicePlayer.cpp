#include "app/autopilot/NovicePlayer.h"

#include "closed_space/Layers.h"
#include "contracts/IFood.h"
#include "dashers/Dasher.h"
#include "platform/app/Screen.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "utility/ComponentLookup.h"

namespace App {

NovicePlayer::NovicePlayer() {
  duel.reactionSeconds = 0.6f;
  duel.dodgeChance = 0.5f;
  duel.aimRange = 9.f;
}

void NovicePlayer::Reset(std::uint32_t seed) {
  _rng = seed ? seed : 1u;
  _lookLeft = 0.f;
  _wanderLeft = 0.f;
  duel.Reset();
}

float NovicePlayer::NextUnit() {
  // xorshift32: the hand's error must not draw from the game's own generator.
  _rng ^= _rng << 13;
  _rng ^= _rng >> 17;
  _rng ^= _rng << 5;
  return static_cast<float>(_rng >> 8) / 16777216.f;
}

bool NovicePlayer::OnScreen(const Platform::Vector3& world) {
  const Platform::Camera* camera = Platform::Camera::main();
  if (!camera) return true;
  const Platform::Vector3 p = camera->WorldToScreenPoint(world);
  return p.z > 0.f && p.x >= 0.f && p.y >= 0.f && p.x <= static_cast<float>(Platform::Screen::width()) &&
         p.y <= static_cast<float>(Platform::Screen::height());
}

Platform::Vector3 NovicePlayer::Decide(Dashers::Dasher& player) {
  const Platform::Vector3 me = player.transform().position();
  player.DisableCollision();
  const int n = Platform::Physics::OverlapSphereNonAlloc(me, viewRadius, _hits, ClosedSpace::Layers::Consumable);
  player.RestoreCollision();

  Platform::Vector3 away{0.f}, prey{0.f};
  float bestPrey = 1e9f;
  for (int i = 0; i < n; ++i) {
    auto* food = Referencing::ComponentLookup::GetPhysRef<Data::Contracts::IFood>(_hits[static_cast<std::size_t>(i)]);
    if (!food || food->GetRealTarget() == static_cast<Data::Contracts::ITargetable*>(&player)) continue;
    const Platform::Vector3 at = food->Position();
    if (!OnScreen(at)) continue;
    Platform::Vector3 to = at - me;
    to.y = 0.f;
    const float d = glm::length(to);
    if (d < 1e-3f) continue;
    if (food->IsDasher() && food->Mass() > player.Mass()) {
      // Coming at the player: its facing points this way.
      const Platform::Vector3 facing = food->Transform().forward();
      const bool coming = glm::dot(Platform::SafeNormalize({facing.x, 0.f, facing.z}), -to / d) > 0.7f;
      if (d < dangerRadius || (coming && d < comingRadius)) away -= to / d * (comingRadius - d + 1.f);
      continue;
    }
    if (!player.CanConsume(food)) continue;
    if (food->IsDasher() && d > chaseDasherRadius) continue;
    if (d < bestPrey) {
      bestPrey = d;
      prey = to / d;
    }
  }
  Platform::Vector3 dir = glm::length(away) > 1e-3f ? Platform::SafeNormalize(away) + prey * 0.3f : prey;
  if (glm::length(dir) < 1e-3f) {
    // Nothing in view: run on, now and then turning somewhere else.
    if (_wanderLeft <= 0.f) {
      const float a = NextUnit() * 6.2831853f;
      _wander = {Platform::Mathf::Sin(a), 0.f, Platform::Mathf::Cos(a)};
      _wanderLeft = wanderTurnSeconds;
    }
    dir = _wander;
  }
  const float error = (NextUnit() * 2.f - 1.f) * aimErrorDegrees;
  return Platform::SafeNormalize(Platform::AngleAxis(error, Platform::Vec3::up) * Platform::SafeNormalize(dir));
}

Platform::Vector3 NovicePlayer::Choose(Dashers::Dasher& player, Dashers::Dasher* opponent, float deltaTime) {
  _wanderLeft -= deltaTime;
  _lookLeft -= deltaTime;
  if (_lookLeft <= 0.f) {
    // What was seen a look ago reaches the finger now.
    _acting = _seen;
    _seen = Decide(player);
    _lookLeft = reactionSeconds;
  }
  Platform::Vector3 direction;
  const bool inView = opponent && OnScreen(opponent->GetNearestAvatarFor(player.transform().position()).position());
  if (inView && duel.Choose(player, *opponent, _acting, direction)) return direction;
  return _acting;
}

}  // namespace App
