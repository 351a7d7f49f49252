/*
 * Declares a UI component that takes pointer-down and pointer-up events as well as a per-frame
 * update, with one stored event pointer as the state they share.
 */
#pragma once
#include "framework/update/IUpdatable.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/EventHandlers.h"

namespace UI::Input {

// The input surface: turns the UI's pointer events into the Hub's taps.
class TapPanel : public Platform::Behaviour,
                 public Platform::IPointerDownHandler,
                 public Platform::IPointerUpHandler,
                 public UpdateSys::IUpdatable {
 public:
  DASHERS_COMPONENT(TapPanel, Platform::Behaviour)
  void OnPointerDown(Platform::PointerEventData& eventData) override;
  void OnPointerUp(Platform::PointerEventData& eventData) override;
  void OnSystemUpdate(float deltaTime) override;
  bool HasPointer() const { return _pointer != nullptr; }

 protected:
  void OnDisable() override;

 private:
  // Null is the starting state and makes HasPointer false.
  Platform::PointerEventData* _pointer = nullptr;
};

}  // namespace UI::Input
