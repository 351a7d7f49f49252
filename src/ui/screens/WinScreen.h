#pragma once
#include <string>

#include "ui/screens/ResultScreen.h"

namespace Battle {
class DuelClock;
}

namespace UI::Screens {

// Opens 2.5 s after a win with "Level " and the number of the level won.
class WinScreen : public ResultScreen {
 public:
  DASHERS_COMPONENT(WinScreen, ResultScreen)
  Platform::Text* _levelText = nullptr;           // editor
  Platform::Text* _cheerText = nullptr;           // editor: how the match was won
  const Battle::DuelClock* _duelClock = nullptr;  // editor: none when duels have no clock

  WinScreen() : ResultScreen(2.5f) {}

 protected:
  void Awake() override;

 private:
  std::string _levelBuffer;
};

// Opens 1 s after the player is out; restart plays the same level again.
class FailScreen : public ResultScreen {
 public:
  DASHERS_COMPONENT(FailScreen, ResultScreen)
  Platform::Button* _restartBtn = nullptr;        // editor
  Platform::Text* _reasonText = nullptr;          // editor: why the match was lost
  const Battle::DuelClock* _duelClock = nullptr;  // editor: none when duels have no clock

  FailScreen() : ResultScreen(1.f) {}

 protected:
  void Awake() override;
};

}  // namespace UI::Screens
