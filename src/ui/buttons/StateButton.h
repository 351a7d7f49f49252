#pragma once
#include "platform/core/Behaviour.h"
#include "platform/reactive/Subject.h"
#include "platform/reactive/Unit.h"

namespace Platform {
class Button;
class GameObject;
}  // namespace Platform

namespace UI::Buttons {

// A button with an on look and an off look (two child objects, one shown).
class StateButton : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(StateButton, Platform::Behaviour)
  Platform::GameObject* _enabledState = nullptr;   // editor
  Platform::GameObject* _disabledState = nullptr;  // editor
  Platform::Button* _button = nullptr;             // editor

  Platform::Subject<Platform::Unit>& OnClick();
  bool Interactable() const;
  void SetInteractable(bool value);
  void SetState(bool state);
  // Which look is shown (true: the on look).
  bool state() const { return _state; }

 private:
  bool _state = false;
};

}  // namespace UI::Buttons
