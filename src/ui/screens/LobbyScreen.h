#pragma once
#include <string>

#include "platform/core/Behaviour.h"

namespace Platform {
class Button;
class GameObject;
class InputField;
class Text;
}  // namespace Platform
namespace Data {
class ThemeList;
}
namespace UI::Buttons {
class StateButton;
}

namespace UI::Screens {

// The lobby: the player's name, the sound and vibration switches, the
// bigger-start purchase and the play button. Visible when the scene starts
// and again on every return to the lobby.
class LobbyScreen : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(LobbyScreen, Platform::Behaviour)
  Platform::GameObject* _root = nullptr;            // editor
  Buttons::StateButton* _vibroBtn = nullptr;        // editor
  Buttons::StateButton* _soundBtn = nullptr;        // editor
  Platform::Button* _loadLevelBtn = nullptr;        // editor
  Buttons::StateButton* _startBiggerBtn = nullptr;  // editor
  int _startBiggerCost = 100;
  // Shown in place of the button's off look once the bigger start is bought,
  // so "bought" and "too dear" look apart; none: the off look stands for both.
  Platform::GameObject* _startBiggerBought = nullptr;  // editor
  Platform::Text* _levelText = nullptr;                // editor
  Platform::InputField* _playerNameInput = nullptr;    // editor
  const Data::ThemeList* _themeList = nullptr;         // editor

  void Toggle(bool value);
  bool visible() const;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void OnPlay();
  void OnVibration();
  void OnSound();
  void OnStartBigger();
  void OnNameEdited(const std::string& text);
  void ApplyTheme(const std::string& themeId);
  void ReviseStartBiggerButton();
  void ShowStartBiggerBought();
};

}  // namespace UI::Screens
