#pragma once
#include <array>

#include "framework/update/IUpdatable.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {
class Collider;
}
namespace Dashers {
class Dasher;
}

namespace App {

// Steers the player's dasher the way a player would: a finger held on the
// screen and dragged towards the nearest food it can eat, away from bigger
// dashers close by. It only injects pointer input, so the game sees exactly
// what a finger would give it. In the closing duel it also breaks sideways
// each time the opponent throws, so the throw, led along its run, misses.
class Autopilot : public Platform::Behaviour, public UpdateSys::IUpdatable {
 public:
  float searchRadius = 14.f;
  float dangerRadius = 9.f;
  float dragPixels = 120.f;
  float duelDodgeSeconds = 0.45f;

  void OnSystemUpdate(float deltaTime) override;
  void SetPlayer(Dashers::Dasher* player) { _player = player; }
  Dashers::Dasher* player() const { return _player; }
  const Platform::Vector3& steering() const { return _steering; }
  // The break sideways after the opponent's last throw: seconds left, and where to.
  float DodgeLeft() const { return _dodgeLeft; }
  const Platform::Vector3& DodgeDirection() const { return _dodgeDirection; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Platform::Vector3 ChooseDirection();
  Platform::Vector3 ChooseDuelDirection(Dashers::Dasher& opponent);
  Dashers::Dasher* Opponent() const;
  void Press(const Platform::Vector2& at);
  void Release();

  Dashers::Dasher* _player = nullptr;
  std::array<Platform::Collider*, 64> _hits{};
  Platform::Vector2 _anchor{0.f};
  Platform::Vector3 _steering{0.f, 0.f, 1.f};
  bool _pressed = false;
  float _wander = 0.f;
  bool _duel = false;
  // Whether the opponent held a bullet when last seen, and the break
  // sideways after its throw.
  bool _opponentHeld = false;
  float _dodgeLeft = 0.f;
  float _dodgeSide = 1.f;
  Platform::Vector3 _dodgeDirection{0.f};
};

}  // namespace App
