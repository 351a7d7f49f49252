/*
 * Turns the interactable, pressed and selected flags into a tint on a target graphic. Handlers and
 * setters change their part of the state and then call UpdateLook, which asks currentState which
 * colour applies. Select only makes a request to the EventSystem; the selected flag itself is set
 * in OnSelect.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiService.h"

namespace Platform {

void Selectable::SetInteractable(bool on) {
  if (_interactable == on) return;
  _interactable = on;
  // Drops a press in progress, so the widget does not look pressed if it becomes interactable
  // again before the release.
  if (!on) _pointerDown = false;
  UpdateLook();
}

Graphic* Selectable::targetGraphic() const {
  // The graphic on the same object, unless one was set; looked up until found,
  // as builders may add it after the selectable.
  if (!_target && !_targetResolved) _target = GetComponent<Graphic>();
  return _target;
}

void Selectable::SetTargetGraphic(Graphic* g) {
  if (Graphic* old = targetGraphic(); old && old != g) old->SetTint(Colors::white);
  _target = g;
  // Marks the choice as explicit, so a null target stays null instead of being looked up again.
  _targetResolved = true;
  UpdateLook();
}

void Selectable::SetColors(const ColorBlock& c) {
  _colors = c;
  UpdateLook();
}

Selectable::State Selectable::currentState() const {
  // The order ranks the states: disabled hides a press, and a press hides the selection.
  if (!IsInteractable()) return State::Disabled;
  if (_pointerDown) return State::Pressed;
  if (_selected) return State::Highlighted;
  return State::Normal;
}

void Selectable::Select() {
  if (IsInteractable()) EventSystem::SetSelectedGameObject(&gameObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  _pointerDown = true;
  Select();
  UpdateLook();
}

void Selectable::OnPointerUp(PointerEventData&) {
  _pointerDown = false;
  UpdateLook();
}

void Selectable::OnSelect() {
  _selected = true;
  UpdateLook();
}

void Selectable::OnDeselect() {
  _selected = false;
  UpdateLook();
}

void Selectable::OnEnable() {
  UiService::Ensure();
  UpdateLook();
}

void Selectable::OnDisable() {
  _pointerDown = false;
  _selected = false;
  // Chooses by the interactable flag alone, as currentState also depends on isActiveAndEnabled; a
  // widget that is merely switched off gets its normal colour.
  if (Graphic* g = targetGraphic(); g && !g->IsDestroyed())
    g->SetTint(_interactable ? _colors.normalColor : _colors.disabledColor);
}

void Selectable::UpdateLook() {
  Graphic* g = targetGraphic();
  if (!g || g->IsDestroyed()) return;
  switch (currentState()) {
    case State::Normal: g->SetTint(_colors.normalColor); break;
    case State::Highlighted: g->SetTint(_colors.highlightedColor); break;
    case State::Pressed: g->SetTint(_colors.pressedColor); break;
    case State::Disabled: g->SetTint(_colors.disabledColor); break;
  }
}

}  // namespace Platform
