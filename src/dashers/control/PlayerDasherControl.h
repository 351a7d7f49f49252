#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Dashers {
class Dasher;
}

namespace PlayerControl {

// Turns the player's taps into the dasher's steering: the finger's offset
// from where it went down is the run direction.
class PlayerDasherControl : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(PlayerDasherControl, Platform::Behaviour)
  void OnTapDown(const Platform::Vector2& tapPos);
  void OnTapHeld(const Platform::Vector2& tapPos);
  const Platform::Vector2& StartTapPos() const { return _startTapPos; }

 protected:
  void Awake() override;

 private:
  Dashers::Dasher* _dasher = nullptr;
  Platform::Vector2 _startTapPos{0.f};
};

}  // namespace PlayerControl
