/*
 * Keeps the pressed pointer's event data and fires TapHeld from it on updates between press and
 * release.
 */
#include "dashers/control/TapPanel.h"

#include "framework/signals/Hub.h"
#include "framework/update/UpdateSystemExt.h"
#include "platform/ui/PointerEventData.h"

namespace UI::Input {

using Data::Hub;
using UpdateSys::UpdateSystemExt;

void TapPanel::OnPointerDown(Platform::PointerEventData& eventData) {
  _pointer = &eventData;
  // TapDown goes out before updates start, so listeners have their starting point before the first
  // TapHeld.
  Hub::TapDown.Fire(eventData.position);
  UpdateSystemExt::StartUpdate(this);
}

void TapPanel::OnSystemUpdate(float) {
  if (_pointer) Hub::TapHeld.Fire(_pointer->position);
}

void TapPanel::OnPointerUp(Platform::PointerEventData& eventData) {
  // Cleared before TapUp fires, so a listener asking HasPointer() already sees the release.
  _pointer = nullptr;
  Hub::TapUp.Fire(eventData.position);
  UpdateSystemExt::StopUpdate(this);
}

void TapPanel::OnDisable() { UpdateSystemExt::StopUpdate(this); }

}  // namespace UI::Input
