#pragma once
#include <array>
#include <vector>

#include "framework/update/IUpdatable.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {
class Button;
class Collider;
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
namespace Dashers {
class Dasher;
}

namespace App {

// Plays the game the way a player would, with injected pointer input only,
// so the game sees exactly what a finger would give it: it taps Play in the
// lobby, steers with a finger held on the screen and dragged towards the
// nearest food it can eat (away from bigger dashers close by), and taps the
// buttons of the result screens (the win screen's continue; on the fail
// screen retry and lobby in turn). A match that outlasts `matchTimeLimit` is
// left through the pause button and the pause window's leave button. In the
// closing duel it turns on the opponent when it is near, so the gun's cone
// holds it, and breaks sideways a moment after each of the opponent's
// throws (a player's reaction), so the throw, led along its run, tends to
// miss.
class Autopilot : public Platform::Behaviour, public UpdateSys::IUpdatable {
 public:
  float searchRadius = 14.f;
  float dangerRadius = 9.f;
  float dragPixels = 120.f;
  float screenDwell = 1.f;         // unscaled seconds a screen is looked at before a tap
  float matchTimeLimit = 0.f;      // game seconds; 0: none
  bool pressResultButtons = true;  // false: stay on the win or fail screen (one match for a whole run)
  float duelDodgeSeconds = 0.45f;
  float duelReactionSeconds = 0.35f;
  float duelAimRange = 12.f;

  void OnSystemUpdate(float deltaTime) override;
  void SetPlayer(Dashers::Dasher* player) { _player = player; }
  Dashers::Dasher* player() const { return _player; }
  const Platform::Vector3& steering() const { return _steering; }
  // Buttons tapped so far (each a press and a release over it).
  int taps() const { return _taps; }
  // The break sideways after the opponent's last throw: seconds left, and where to.
  float DodgeLeft() const { return _dodgeLeft; }
  const Platform::Vector3& DodgeDirection() const { return _dodgeDirection; }

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Platform::Vector3 ChooseDirection();
  // Towards the nearest bot it can eat, wherever it is, across the edges too;
  // zero when there is none.
  Platform::Vector3 HuntDirection() const;
  Platform::Vector3 ChooseDuelDirection(Dashers::Dasher& opponent);
  Dashers::Dasher* Opponent() const;
  void Press(const Platform::Vector2& at);
  void Release();
  // Screens: true while a screen wants (or is getting) a tap.
  bool DriveScreens(float unscaledDelta);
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
  bool _inMatch = false;
  float _matchStart = 0.f;

  Dashers::Dasher* _player = nullptr;
  std::vector<Dashers::Dasher*> _bots;
  std::array<Platform::Collider*, 64> _hits{};
  Platform::Vector2 _anchor{0.f};
  Platform::Vector3 _steering{0.f, 0.f, 1.f};
  bool _pressed = false;
  float _wander = 0.f;
  bool _duel = false;
  // Whether the opponent held a bullet when last seen, and the break
  // sideways after its throw.
  bool _opponentHeld = false;
  bool _dodgePending = false;
  float _reactLeft = 0.f;
  float _dodgeLeft = 0.f;
  float _dodgeSide = 1.f;
  Platform::Vector3 _dodgeDirection{0.f};
};

}  // namespace App
