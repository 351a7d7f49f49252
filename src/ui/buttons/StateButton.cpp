/*
 * Keeps a button's shown look apart from its ability to be pressed: SetState swaps two child
 * objects and leaves the interactable flag alone.
 */
#include "ui/buttons/StateButton.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace UI::Buttons {

// _button must be set before this call; Interactable and SetInteractable tolerate null.
Platform::Subject<Platform::Unit>& StateButton::OnClick() { return _button->onClick; }

bool StateButton::Interactable() const { return _button && _button->interactable(); }

void StateButton::SetInteractable(bool value) {
  if (_button) _button->SetInteractable(value);
}

void StateButton::SetState(bool state) {
  _state = state;
  if (_enabledState) _enabledState->SetActive(state);
  if (_disabledState) _disabledState->SetActive(!state);
}

}  // namespace UI::Buttons
