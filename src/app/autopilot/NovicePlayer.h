#pragma once
#include <array>
#include <cstdint>

#include "app/autopilot/DuelTactics.h"
#include "platform/core/Math.h"

namespace Platform {
class Collider;
}
namespace Dashers {
class Dasher;
}

namespace App {

// A person new to the game: it knows only what is on the screen, looks again
// every `reactionSeconds` and acts on what it saw a look later, and its
// finger is off by up to `aimErrorDegrees`. It runs for the nearest bite in
// view (food, or a smaller dasher close by), runs from bigger dashers that
// are close or coming at it, never goes after bots it cannot see, and in the
// duel turns on the rival in view and dodges late, and only some throws.
class NovicePlayer {
 public:
  float reactionSeconds = 0.3f;
  float aimErrorDegrees = 20.f;
  float viewRadius = 16.f;        // the query around the player; the screen decides what counts
  float dangerRadius = 6.f;       // a bigger dasher this near is run from, coming or not
  float comingRadius = 10.f;      // one this near is run from when it heads for the player
  float chaseDasherRadius = 6.f;  // a smaller dasher is worth a try this near
  float wanderTurnSeconds = 3.f;  // with nothing in view, a new heading this often
  DuelTactics duel;

  NovicePlayer();
  // A new match: forgets what it saw and reseeds its hand's error.
  void Reset(std::uint32_t seed);
  // The way it steers this frame (a unit vector in the ground plane).
  Platform::Vector3 Choose(Dashers::Dasher& player, Dashers::Dasher* opponent, float deltaTime);

  // Whether a world point is inside the screen of the main camera.
  static bool OnScreen(const Platform::Vector3& world);

 private:
  Platform::Vector3 Decide(Dashers::Dasher& player);
  float NextUnit();  // uniform in [0, 1)

  std::array<Platform::Collider*, 64> _hits{};
  Platform::Vector3 _seen{0.f, 0.f, 1.f};    // decided at the last look, acted on at the next
  Platform::Vector3 _acting{0.f, 0.f, 1.f};  // what the finger does now
  Platform::Vector3 _wander{0.f, 0.f, 1.f};
  float _lookLeft = 0.f;
  float _wanderLeft = 0.f;
  std::uint32_t _rng = 1;
};

}  // namespace App
