#pragma once
#include "platform/core/Behaviour.h"

namespace Platform {
class Button;
class Image;
}  // namespace Platform

namespace UI::Buttons {

// Clears a highlight left on a button when the application was rolled up:
// on every focus change the button is disabled and enabled again.
class DisableHighlightAfterRollUp : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(DisableHighlightAfterRollUp, Platform::Behaviour)
  Platform::Button* _button = nullptr;  // editor
  Platform::Image* _image = nullptr;    // editor, not used

  void OnApplicationFocus(bool hasFocus) override;
};

}  // namespace UI::Buttons
