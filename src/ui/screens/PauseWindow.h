#pragma once
#include "framework/update/IUpdatable.h"
#include "platform/core/Behaviour.h"

namespace Platform {
class Button;
class GameObject;
}  // namespace Platform

namespace UI::Screens {

// The pause window: while it is shown the game's time scale is 0. The back
// key (Escape on the desktop) opens it during a match and closes it again;
// when the options panel is open the key closes the panel instead. Losing
// the window's focus opens it too.
class PauseWindow : public Platform::Behaviour, public UpdateSys::IUpdatable {
 public:
  DASHERS_COMPONENT(PauseWindow, Platform::Behaviour)
  Platform::GameObject* _root = nullptr;     // editor
  Platform::Button* _continueBtn = nullptr;  // editor
  Platform::Button* _lobbyBtn = nullptr;     // editor

  void Toggle(bool active);
  bool visible() const;
  bool matchRunning() const { return _matchRunning; }

  void OnSystemUpdate(float deltaTime) override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnBackKey();
  // Opens the window over a running match only (never over a won or lost one).
  void PauseMatch();
  bool _matchRunning = false;
};

}  // namespace UI::Screens
