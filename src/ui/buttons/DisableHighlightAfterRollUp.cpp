/*
 * Switches the button off and straight on again, on focus gained and lost alike.
 */
#include "ui/buttons/DisableHighlightAfterRollUp.h"

#include "platform/ui/Button.h"

namespace UI::Buttons {

void DisableHighlightAfterRollUp::OnApplicationFocus(bool) {
  if (!_button) return;
  _button->SetEnabled(false);
  _button->SetEnabled(true);
}

}  // namespace UI::Buttons
