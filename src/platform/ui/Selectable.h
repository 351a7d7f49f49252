#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/ui/EventHandlers.h"

namespace Platform {

class Graphic;

// Tints a selectable applies to its target graphic per state.
struct ColorBlock {
  Color normalColor = Colors::white;
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.f};  // selected (the last pressed) or hovered
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

// Base of the interactive widgets: an interactable flag and the looks of its
// states on a target graphic (the Graphic on the same object unless set).
// Pressing an interactable selectable selects it; disabling it clears its
// pressed and selected looks.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  DASHERS_COMPONENT(Selectable, Behaviour)
  enum class State { Normal, Highlighted, Pressed, Disabled };

  bool interactable() const { return _interactable; }
  void SetInteractable(bool on);
  bool IsInteractable() const { return _interactable && isActiveAndEnabled(); }
  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* g);
  const ColorBlock& colors() const { return _colors; }
  void SetColors(const ColorBlock& c);
  State currentState() const;
  bool isPointerDown() const { return _pointerDown; }
  bool hasSelection() const { return _selected; }
  void Select();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnSelect() override;
  void OnDeselect() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void UpdateLook();

 private:
  ColorBlock _colors;
  mutable Graphic* _target = nullptr;
  mutable bool _targetResolved = false;
  bool _interactable = true;
  bool _pointerDown = false;
  bool _selected = false;
};

}  // namespace Platform
