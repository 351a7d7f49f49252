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
// every `lookSeconds` and acts on each look `reactionSeconds` later (what it
// saw is where it was then; its own dasher it steers from where it is, as a
// player knows where the finger has been taking it), and its finger is off
// by up to `aimErrorDegrees` (a new error each reaction time, as a hand
// drifts). It runs for the nearest bite in view (food, or a smaller dasher
// close by), runs from dashers it cannot eat that are close or coming at it,
// never goes after bots it cannot see, and in the duel turns on the rival in
// view and dodges, a reaction time after the throw, only some throws.
class NovicePlayer {
 public:
  float reactionSeconds = 0.3f;
  float lookSeconds = 0.1f;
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
  // What one look saw: the game time, the bite to run for (where it was) and
  // the way away from the bigger dashers near or coming.
  struct Look {
    float at = 0.f;
    Platform::Vector3 bite{0.f};
    bool hasBite = false;
    Platform::Vector3 away{0.f};
  };
  Look See(Dashers::Dasher& player);
  // The way to run on a look, from the dasher's place now.
  Platform::Vector3 Steer(const Look& look, const Platform::Vector3& me);
  float NextUnit();  // uniform in [0, 1)

  std::array<Platform::Collider*, 64> _hits{};
  // The looks not yet acted on, oldest first, and the last one acted on.
  std::array<Look, 16> _looks{};
  std::size_t _oldest = 0, _pending = 0;
  Look _acted;
  bool _hasActed = false;
  Platform::Vector3 _acting{0.f, 0.f, 1.f};  // what the finger does now
  Platform::Vector3 _wander{0.f, 0.f, 1.f};
  float _clock = 0.f;
  float _lookLeft = 0.f;
  float _wanderLeft = 0.f;
  float _error = 0.f;  // degrees, drawn anew each reaction time
  float _errorLeft = 0.f;
  std::uint32_t _rng = 1;
};

}  // namespace App
