#include "platform/ui/Button.h"

namespace Platform {

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
  if (!IsInteractable()) return;
  onClick.OnNext(Unit{});
}

}  // namespace Platform
