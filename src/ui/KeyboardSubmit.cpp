/*
 * Checks for Enter each update while enabled and presses whatever Target picks. The selected
 * object is considered first, then the defaults in list order.
 */
#include "ui/KeyboardSubmit.h"

#include "framework/update/UpdateSystemExt.h"
#include "platform/app/Input.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"

namespace UI {

void KeyboardSubmit::OnEnable() { UpdateSys::UpdateSystemExt::StartUpdate(this); }
void KeyboardSubmit::OnDisable() { UpdateSys::UpdateSystemExt::StopUpdate(this); }

Platform::Button* KeyboardSubmit::Target() const {
  if (Platform::GameObject* selected = Platform::EventSystem::currentSelectedGameObject()) {
    // Enter in a text field ends the edit (in the same frame, before this
    // runs); it presses nothing.
    if (selected->GetComponent<Platform::InputField>()) return nullptr;
    // A selected button that cannot be pressed does not end the search; the defaults below get
    // their turn.
    if (auto* b = selected->GetComponent<Platform::Button>(); b && b->IsInteractable()) return b;
  }
  // A showing screen whose button is missing or not interactable is passed over for the next
  // entry.
  for (const Default& d : _defaults)
    if (d.screenRoot && d.screenRoot->activeInHierarchy() && d.button && d.button->IsInteractable()) return d.button;
  return nullptr;
}

void KeyboardSubmit::OnSystemUpdate(float) {
  if (!Platform::Input::GetKeyDown(Platform::Key::Enter)) return;
  if (Platform::Button* b = Target()) b->Press();
}

}  // namespace UI
