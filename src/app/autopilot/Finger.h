#pragma once
#include "platform/core/Math.h"

namespace App {

// The autopilot's steering finger: pressed once where the joystick should
// sit, then dragged a fixed distance towards the way to run, all through
// injected pointer input, so the game sees what a real finger would give it.
class Finger {
 public:
  float dragPixels = 120.f;

  void Press(const Platform::Vector2& at);
  // Lifts the finger where it was pressed; nothing when it is up.
  void Release();
  // Drags the pressed finger towards `direction` (world x is screen x, world
  // z is screen y for the steering).
  void Drag(const Platform::Vector3& direction) const;
  bool pressed() const { return _pressed; }

 private:
  Platform::Vector2 _anchor{0.f};
  bool _pressed = false;
};

}  // namespace App
