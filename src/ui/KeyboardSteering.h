#pragma once
#include "framework/update/IUpdatable.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace UI {

// Steering for players without a touch screen: the arrow keys, WASD or a
// game controller's left stick hold a virtual finger at the screen's centre
// and drag it the way the stick points, so the joystick shows and the
// dasher steers exactly as with a finger. Only during a match, and only
// while no real finger or mouse button is down.
class KeyboardSteering : public Platform::Behaviour, public UpdateSys::IUpdatable {
 public:
  DASHERS_COMPONENT(KeyboardSteering, Platform::Behaviour)
  float _dragPixels = 110.f;  // at full tilt, scaled with the screen's short side / 540
  float _deadZone = 0.25f;    // of the stick's travel

  void OnSystemUpdate(float deltaTime) override;
  // The direction the keys and the stick ask for now (screen x right, y up;
  // zero when none), at most unit length.
  static Platform::Vector2 Direction(float deadZone);
  bool steering() const { return _pressed; }

  static constexpr int kPointerId = 9;  // an id no real touch uses

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Release();
  bool _inMatch = false;
  bool _pressed = false;
  Platform::Vector2 _anchor{0.f};
};

}  // namespace UI
