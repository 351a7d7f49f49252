/*
 * Turns a steering direction into pointer events of one injected finger, with _anchor fixed from
 * press to release.
 */
#include "app/autopilot/Finger.h"

#include "platform/app/Input.h"

namespace App {
namespace {
constexpr int kFinger = 7;  // an id no real touch uses
}  // namespace

void Finger::Press(const Platform::Vector2& at) {
  Platform::Input::InjectPointerDown(kFinger, at);
  _anchor = at;
  _pressed = true;
}

void Finger::Release() {
  if (!_pressed) return;
  Platform::Input::InjectPointerUp(kFinger, _anchor);
  _pressed = false;
}

// The offset is measured from the press point, so repeated drags do not add up.
void Finger::Drag(const Platform::Vector3& direction) const {
  Platform::Input::InjectPointerMove(kFinger, _anchor + Platform::Vector2(direction.x, direction.z) * dragPixels);
}

}  // namespace App
