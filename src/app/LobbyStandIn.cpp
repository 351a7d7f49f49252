/*
 * Keeps matches coming by turning Hub signals into timed waits: a generated level leads to a
 * start, a start to an optional time limit, a result to the lobby. Each handler stops the running
 * routines before it starts its own, so an old wait cannot fire into the next stage.
 */
#include "app/LobbyStandIn.h"

#include "framework/signals/Hub.h"
#include "platform/core/GameObject.h"
#include "platform/routines/Awaitables.h"
#include "profile/PlayerProfile.h"

namespace App {

using Data::Hub;

void LobbyStandIn::Awake() {
  auto& go = gameObject();
  go.TieSubscription(Hub::PostLevelGen.Subscribe([this] {
    StopAllRoutines();
    StartRoutine(StartAfterLobby());
  }));
  go.TieSubscription(Hub::GameStarted.Subscribe([this] {
    StopAllRoutines();
    if (matchTimeLimit > 0.f) StartRoutine(LeaveAfterLimit());
  }));
  go.TieSubscription(Hub::LevelWin.Subscribe([this](const auto&) {
    // Drops the time limit still counting, which could otherwise leave for the lobby during the
    // win delay.
    StopAllRoutines();
    StartRoutine(BackToLobbyAfter(winScreenDelay));
  }));
  go.TieSubscription(Hub::GameOver.Subscribe([this](const auto&) {
    StopAllRoutines();
    StartRoutine(BackToLobbyAfter(failScreenDelay));
  }));
}

Platform::Routine LobbyStandIn::StartAfterLobby() {
  co_await Platform::WaitForSeconds{lobbyWait};
  Hub::GameStarted.Fire();
}

Platform::Routine LobbyStandIn::LeaveAfterLimit() {
  co_await Platform::WaitForSeconds{matchTimeLimit};
  // Saved before the transition is requested, so the profile is stored ahead of whatever the lobby
  // request sets off.
  Profile::PlayerProfile::OnApplicationPause(true);
  Hub::RequestLobbyTransition.Fire();
}

Platform::Routine LobbyStandIn::BackToLobbyAfter(float seconds) {
  co_await Platform::WaitForSeconds{seconds};
  // Results are kept as when the player leaves the app between matches.
  Profile::PlayerProfile::OnApplicationPause(true);
  Hub::RequestLobbyTransition.Fire();
}

}  // namespace App
