#pragma once
#include "platform/core/Behaviour.h"
#include "platform/ui/EventHandlers.h"

namespace Platform {
class Selectable;
}

namespace UI::Buttons {

// Makes a press visible: the button sinks a little while the finger is on
// it and springs back when it is lifted (unscaled time, so it also works in
// the pause window). Nothing happens while the button is not interactable.
class PressFeedback : public Platform::Behaviour,
                      public Platform::IPointerDownHandler,
                      public Platform::IPointerUpHandler {
 public:
  DASHERS_COMPONENT(PressFeedback, Platform::Behaviour)
  Platform::Selectable* _selectable = nullptr;  // editor
  float _pressedScale = 0.92f;
  float _duration = 0.08f;

  void OnPointerDown(Platform::PointerEventData& eventData) override;
  void OnPointerUp(Platform::PointerEventData& eventData) override;

 protected:
  void OnDisable() override;
};

}  // namespace UI::Buttons
