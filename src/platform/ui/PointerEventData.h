#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"

namespace Platform {

// The record of one pointer, from its press to its release. The EventSystem
// owns it and keeps `position` current while the pointer moves, so a handler
// may keep a pointer to it until the pointer's up event.
struct PointerEventData {
  int pointerId = -1;
  Vector2 position{0.f};       // pixels, origin bottom-left
  Vector2 pressPosition{0.f};  // where it went down
  Vector2 delta{0.f};          // movement of the last event
  float clickTime = 0.f;       // unscaled time of the last click
  int clickCount = 0;
  bool eligibleForClick = false;
  bool inUse = false;

  // The object that took the press (nearest pointer-down or click handler),
  // the topmost raycast target under the press, and under the last event.
  GameObject* pointerPress() const { return _press.Get(); }
  GameObject* rawPointerPress() const { return _rawPress.Get(); }
  GameObject* pointerCurrentRaycast() const { return _current.Get(); }

 private:
  friend struct EventSystemAccess;
  Weak<GameObject> _press;
  Weak<GameObject> _rawPress;
  Weak<GameObject> _current;
};

}  // namespace Platform
