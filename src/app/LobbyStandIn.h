#pragma once
#include "platform/core/Behaviour.h"

namespace App {

// Plays the game loop until the screens exist: the lobby is a wait of
// `lobbyWait` seconds behind which the level stands populated, then the match
// starts; a win or a fail goes back to the lobby (the current level, which
// after a win is the next one, reloads) once its screen would have opened,
// saving the profile first. With `matchTimeLimit` set, a match still running
// after that much game time is left for the lobby.
class LobbyStandIn : public Platform::Behaviour {
 public:
  float lobbyWait = 1.f;
  float winScreenDelay = 2.5f;
  float failScreenDelay = 1.f;
  float matchTimeLimit = 0.f;  // seconds of game time; 0: none

 protected:
  void Awake() override;

 private:
  Platform::Routine StartAfterLobby();
  Platform::Routine LeaveAfterLimit();
  Platform::Routine BackToLobbyAfter(float seconds);
};

}  // namespace App
