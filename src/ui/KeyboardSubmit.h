#pragma once
#include <vector>

#include "framework/update/IUpdatable.h"
#include "platform/core/Behaviour.h"

namespace Platform {
class Button;
class GameObject;
}  // namespace Platform

namespace UI {

// Enter presses a button, for players with a keyboard: the selected button
// (the one last pressed or focused) when it is on screen and interactable,
// else the default button of the first listed screen that is showing.
class KeyboardSubmit : public Platform::Behaviour, public UpdateSys::IUpdatable {
 public:
  DASHERS_COMPONENT(KeyboardSubmit, Platform::Behaviour)
  struct Default {
    Platform::GameObject* screenRoot = nullptr;
    Platform::Button* button = nullptr;
  };
  std::vector<Default> _defaults;  // editor, topmost screen first

  void OnSystemUpdate(float deltaTime) override;
  // The button Enter would press now, or null.
  Platform::Button* Target() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace UI
