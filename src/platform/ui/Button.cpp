/*
 * Clicks and direct calls share one gated path: the button's own subscribers hear a press before
 * the shared ones.
 */
#include "platform/ui/Button.h"

namespace Platform {

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
  if (!IsInteractable()) return;
  onClick.OnNext(Unit{});
  AnyPressed().OnNext(Unit{});
}

Subject<Unit>& Button::AnyPressed() {
  static Subject<Unit> pressed;
  return pressed;
}

}  // namespace Platform
