#pragma once
#include "platform/core/Behaviour.h"

namespace Platform {
class Button;
class GameObject;
}  // namespace Platform
namespace UI {
class PopupObject;
}

namespace UI::Screens {

class PauseWindow;

// The overlay of a running match: the pause button and the two notices (a
// dasher eaten by the player, the player eaten).
class InGameScreen : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(InGameScreen, Platform::Behaviour)
  Platform::GameObject* _root = nullptr;      // editor
  Platform::Button* _pauseBtn = nullptr;      // editor
  PopupObject* _killPopup = nullptr;          // editor
  PopupObject* _playerKilledPopup = nullptr;  // editor
  // The pause button opens this window during a match; without one, or once
  // the match is won or lost, it goes back to the lobby.
  PauseWindow* _pauseWindow = nullptr;  // editor

  void Toggle(bool value);
  bool visible() const;

 protected:
  void Awake() override;

 private:
  void OnPause();
};

}  // namespace UI::Screens
