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
  duel.reactionSeconds = reactionSeconds;
  duel.dodgeChance = 0.5f;
  duel.aimRange = 9.f;
}

void NovicePlayer::Reset(std::uint32_t seed) {
  _rng = seed ? seed : 1u;
  _clock = _lookLeft = _wanderLeft = _errorLeft = 0.f;
  _error = 0.f;
  _oldest = _pending = 0;
  _hasActed = false;
  _acted = Look{};
  _acting = {0.f, 0.f, 1.f};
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

NovicePlayer::Look NovicePlayer::See(Dashers::Dasher& player) {
  const Platform::Vector3 me = player.transform().position();
  player.DisableCollision();
  const int n = Platform::Physics::OverlapSphereNonAlloc(me, viewRadius, _hits, ClosedSpace::Layers::Consumable);
  player.RestoreCollision();

  Look look;
  look.at = _clock;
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
    // A dasher it cannot eat is one to keep away from: the label shows no
    // more than that the other is not smaller (at the mass limit an equal
    // running into it eats it).
    if (food->IsDasher() && food->Mass() >= player.Mass() && !player.CanConsume(food)) {
      // Coming at the player: its facing points this way.
      const Platform::Vector3 facing = food->Transform().forward();
      const bool coming = glm::dot(Platform::SafeNormalize({facing.x, 0.f, facing.z}), -to / d) > 0.7f;
      if (d < dangerRadius || (coming && d < comingRadius)) look.away -= to / d * (comingRadius - d + 1.f);
      continue;
    }
    if (!player.CanConsume(food)) continue;
    if (food->IsDasher() && d > chaseDasherRadius) continue;
    if (d < bestPrey) {
      bestPrey = d;
      look.bite = at;
      look.hasBite = true;
    }
  }
  return look;
}

Platform::Vector3 NovicePlayer::Steer(const Look& look, const Platform::Vector3& me) {
  // What it saw stays where it was seen; its own dasher it steers from where
  // it is now, as a player knows where the finger has been taking it.
  Platform::Vector3 prey{0.f};
  if (look.hasBite) {
    Platform::Vector3 to = look.bite - me;
    to.y = 0.f;
    // Reached, or left behind across the wrapping edge: nothing to run for.
    const float d = glm::length(to);
    if (d > 0.3f && d < viewRadius) prey = to / d;
  }
  Platform::Vector3 dir = glm::length(look.away) > 1e-3f ? Platform::SafeNormalize(look.away) + prey * 0.3f : prey;
  if (glm::length(dir) < 1e-3f) {
    // Nothing in view: run on, now and then turning somewhere else.
    if (_wanderLeft <= 0.f) {
      const float a = NextUnit() * 6.2831853f;
      _wander = {Platform::Mathf::Sin(a), 0.f, Platform::Mathf::Cos(a)};
      _wanderLeft = wanderTurnSeconds;
    }
    dir = _wander;
  }
  return Platform::SafeNormalize(Platform::AngleAxis(_error, Platform::Vec3::up) * Platform::SafeNormalize(dir));
}

Platform::Vector3 NovicePlayer::Choose(Dashers::Dasher& player, Dashers::Dasher* opponent, float deltaTime) {
  _clock += deltaTime;
  _wanderLeft -= deltaTime;
  _lookLeft -= deltaTime;
  _errorLeft -= deltaTime;
  if (_errorLeft <= 0.f) {
    _error = (NextUnit() * 2.f - 1.f) * aimErrorDegrees;
    _errorLeft = reactionSeconds;
  }
  if (_lookLeft <= 0.f) {
    // A full queue drops its oldest look: the finger lags by a reaction time, never more.
    if (_pending == _looks.size()) {
      _oldest = (_oldest + 1) % _looks.size();
      --_pending;
    }
    _looks[(_oldest + _pending) % _looks.size()] = See(player);
    ++_pending;
    _lookLeft = lookSeconds;
  }
  // Each look reaches the finger a reaction time after it was made, and the
  // finger follows the last look that has.
  bool reached = false;
  while (_pending > 0 && _looks[_oldest].at <= _clock - reactionSeconds + 1e-4f) {
    _acted = _looks[_oldest];
    _oldest = (_oldest + 1) % _looks.size();
    --_pending;
    reached = true;
  }
  if (reached || _hasActed) {
    _hasActed = true;
    _acting = Steer(_acted, player.transform().position());
  }
  Platform::Vector3 direction;
  const bool inView = opponent && OnScreen(opponent->GetNearestAvatarFor(player.transform().position()).position());
  if (inView && duel.Choose(player, *opponent, _acting, direction)) return direction;
  return _acting;
}

}  // namespace App
