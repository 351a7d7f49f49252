#pragma once
#include "platform/core/Math.h"

namespace Platform {
class Button;
class Scene;
}  // namespace Platform
namespace UI {
class SplashScreenBlocker;
}
namespace UI::Screens {
class FailScreen;
class InGameScreen;
class LobbyScreen;
class PauseWindow;
class WinScreen;
}  // namespace UI::Screens

namespace App {

class Finger;

// Taps the screens' buttons as a player would, with an injected tap: Play in
// the lobby, the win screen's continue, on the fail screen retry and lobby in
// turn, each after looking at the screen for `screenDwell`; a match that
// outlasts `matchTimeLimit` is left through the pause button and the pause
// window's leave button.
class ScreenTapper {
 public:
  float screenDwell = 1.f;         // unscaled seconds a screen is looked at before a tap
  float matchTimeLimit = 0.f;      // game seconds; 0: none
  bool pressResultButtons = true;  // false: stay on the win or fail screen (one match for a whole run)

  // Finds the screens of the scene once it is built.
  void Find(Platform::Scene& scene);
  // True while a screen wants (or is getting) a tap; the steering finger is
  // lifted before each tap. `matchSeconds` is the game time the running
  // match has lasted (read only while `inMatch`).
  bool Drive(float unscaledDelta, Finger& finger, bool inMatch, float matchSeconds);
  // Buttons tapped so far (each a press and a release over it).
  int taps() const { return _taps; }

 private:
  void Tap(const Platform::Button* button);

  UI::SplashScreenBlocker* _splash = nullptr;
  UI::Screens::LobbyScreen* _lobby = nullptr;
  UI::Screens::InGameScreen* _inGame = nullptr;
  UI::Screens::PauseWindow* _pause = nullptr;
  UI::Screens::WinScreen* _win = nullptr;
  UI::Screens::FailScreen* _fail = nullptr;
  const void* _lookedAt = nullptr;  // the screen being dwelt on
  float _dwell = 0.f;
  Platform::Vector2 _tapAt{0.f};
  bool _tapDown = false;
  int _taps = 0;
  int _fails = 0;
};

}  // namespace App
