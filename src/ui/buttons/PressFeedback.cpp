/*
 * Shrinks a button on press and grows it back on release, killing the running tween first so that
 * two scalings do not compete.
 */
#include "ui/buttons/PressFeedback.h"

#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Selectable.h"

namespace UI::Buttons {

using Platform::Tweens;

void PressFeedback::OnPointerDown(Platform::PointerEventData&) {
  if (_selectable && !_selectable->IsInteractable()) return;
  Tweens::Kill(transform());
  Tweens::Scale(transform(), Platform::Vector3(_pressedScale, _pressedScale, 1.f), _duration).SetUpdate(true);
}

// No interactable check here: a button switched off in mid-press must still grow back.
void PressFeedback::OnPointerUp(Platform::PointerEventData&) {
  Tweens::Kill(transform());
  Tweens::Scale(transform(), Platform::Vector3(1.f), _duration * 2.f).SetEase(Platform::Ease::OutBack).SetUpdate(true);
}

// Disabling in mid-press would otherwise leave the button shrunken when it is shown again.
void PressFeedback::OnDisable() {
  Tweens::Kill(transform());
  transform().SetLocalScale(Platform::Vector3(1.f));
}

}  // namespace UI::Buttons
