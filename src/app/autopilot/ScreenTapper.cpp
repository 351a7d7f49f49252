/*
 * Gets through the menus by injected taps. Drive picks one visible screen among those Find looked
 * up, waits out its dwell and presses its button, and the following call lifts the finger. It
 * returns true while a tap, the splash or a screen occupies it, and false when there is nothing to
 * tap.
 */
#include "app/autopilot/ScreenTapper.h"

#include "app/autopilot/Finger.h"
#include "platform/app/Input.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "ui/SplashScreenBlocker.h"
#include "ui/screens/InGameScreen.h"
#include "ui/screens/LobbyScreen.h"
#include "ui/screens/PauseWindow.h"
#include "ui/screens/WinScreen.h"

namespace App {
namespace {
constexpr int kTapFinger = 8;  // an id no real touch uses
}  // namespace

void ScreenTapper::Find(Platform::Scene& scene) {
  _splash = scene.FindObjectOfType<UI::SplashScreenBlocker>();
  _lobby = scene.FindObjectOfType<UI::Screens::LobbyScreen>();
  _inGame = scene.FindObjectOfType<UI::Screens::InGameScreen>();
  _pause = scene.FindObjectOfType<UI::Screens::PauseWindow>();
  _win = scene.FindObjectOfType<UI::Screens::WinScreen>();
  _fail = scene.FindObjectOfType<UI::Screens::FailScreen>();
}

void ScreenTapper::Tap(const Platform::Button* button) {
  if (!button) return;
  // Overlay canvases: a widget's world rectangle is in screen pixels.
  _tapAt = button->GetComponent<Platform::RectTransform>()->WorldRect().center();
  Platform::Input::InjectPointerDown(kTapFinger, _tapAt);
  _tapDown = true;
}

bool ScreenTapper::Drive(float unscaledDelta, Finger& finger, bool inMatch, float matchSeconds) {
  // Lifting comes before all else, so press and release fall in separate calls. Clearing _lookedAt
  // makes a screen that is still showing wait its full dwell again before another tap.
  if (_tapDown) {
    Platform::Input::InjectPointerUp(kTapFinger, _tapAt);
    _tapDown = false;
    ++_taps;
    _lookedAt = nullptr;
    return true;
  }
  // The splash swallows every press until it is gone.
  if (_splash && _splash->gameObject().activeInHierarchy()) return true;
  const void* screen = nullptr;
  const Platform::Button* button = nullptr;
  if (_pause && _pause->visible()) {
    screen = _pause;
    button = _pause->_lobbyBtn;
  } else if (!pressResultButtons && ((_win && _win->visible()) || (_fail && _fail->visible()))) {
    // With the result buttons left alone, a win or fail screen holds the run here without a tap.
    return true;
  } else if (_win && _win->visible()) {
    screen = _win;
    button = _win->_lobbyBtn;
  } else if (_fail && _fail->visible()) {
    screen = _fail;
    // An even count picks restart and an odd one the lobby, so successive fail screens alternate.
    button = (_fails % 2 == 0) ? _fail->_restartBtn : _fail->_lobbyBtn;
  } else if (_lobby && _lobby->visible()) {
    screen = _lobby;
    button = _lobby->_loadLevelBtn;
  } else if (inMatch && matchTimeLimit > 0.f && matchSeconds > matchTimeLimit && _inGame && _inGame->visible()) {
    // Once the pause window shows, the first branch takes over and taps its lobby button.
    screen = _inGame;
    button = _inGame->_pauseBtn;
  }
  if (!screen) {
    _lookedAt = nullptr;
    return false;
  }
  if (screen != _lookedAt) {
    _lookedAt = screen;
    _dwell = 0.f;
  }
  _dwell += unscaledDelta;
  // The in-game pause button is tapped at once; other screens are looked at first.
  if (screen != _inGame && _dwell < screenDwell) return true;
  // Counted after the dwell, so once per tap and not once per frame.
  if (screen == _fail) ++_fails;
  // The steering finger goes up first, so it is not held down during the tap.
  finger.Release();
  Tap(button);
  return true;
}

}  // namespace App
