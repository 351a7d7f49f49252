#pragma once
#include "platform/reactive/Subject.h"
#include "platform/reactive/Unit.h"
#include "platform/ui/Selectable.h"

namespace Platform {

// A pressable widget: a click on it while it is interactable fires onClick.
class Button : public Selectable, public IPointerClickHandler {
 public:
  DASHERS_COMPONENT(Button, Selectable)
  Subject<Unit> onClick;

  void OnPointerClick(PointerEventData& eventData) override;
  // Fires onClick as a click would (when interactable).
  void Press();

  // Fired after any button's onClick (interface sounds listen here).
  static Subject<Unit>& AnyPressed();
};

}  // namespace Platform
