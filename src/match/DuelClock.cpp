/*
 * Runs the duel's time limit from hub signals: the start of the battle arms the clock, and the
 * removal of either duellist, a win, a game over, a lobby request or a cleanup disarms it. The
 * clock is registered for updates just while it is armed. When the limit has passed, the two
 * masses are compared and one duellist is consumed.
 */
#include "match/DuelClock.h"

#include <cmath>

#include "dashers/Dasher.h"
#include "framework/signals/Hub.h"
#include "framework/update/UpdateSystemExt.h"
#include "match/BattleController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace Battle {

using Data::Hub;

void DuelClock::Awake() {
  auto& go = gameObject();
  go.TieSubscription(Hub::BattleStarted.Subscribe([this] { Start(); }));
  go.TieSubscription(Hub::DasherRemoved.Subscribe([this](Dashers::Dasher* d) {
    if (_running && _battle && d && (d == _battle->Player() || d == _battle->Opponent())) Stop();
  }));
  go.TieSubscription(Hub::LevelWin.Subscribe([this](const auto&) { Stop(); }));
  go.TieSubscription(Hub::GameOver.Subscribe([this](const auto&) { Stop(); }));
  go.TieSubscription(Hub::RequestLobbyTransition.Subscribe([this] { Stop(); }));
  go.TieSubscription(Hub::Cleanup.Subscribe([this] {
    Stop();
    _decidedByTime = false;
  }));
}

void DuelClock::OnDisable() { Stop(); }

int DuelClock::SecondsLeft() const {
  if (!_running) return static_cast<int>(std::ceil(_timeLimit));
  const float left = _timeLimit - (Platform::Time::time() - _startedAt);
  // Rounding up means 0.2 seconds left still shows as 1.
  return left > 0.f ? static_cast<int>(std::ceil(left)) : 0;
}

void DuelClock::Start() {
  // Hub.BattleStarted also comes when no duel could be set up.
  if (_timeLimit <= 0.f || !_battle || !_battle->BattleStarted() || !_battle->Player() || !_battle->Opponent()) return;
  _startedAt = Platform::Time::time();
  _decidedByTime = false;
  // A second start while running restarts the time but must not register for updates twice.
  if (!_running) UpdateSys::UpdateSystemExt::StartUpdate(this);
  _running = true;
}

void DuelClock::Stop() {
  if (_running) UpdateSys::UpdateSystemExt::StopUpdate(this);
  _running = false;
}

void DuelClock::OnSystemUpdate(float) {
  if (Platform::Time::time() - _startedAt >= _timeLimit) Decide();
}

void DuelClock::Decide() {
  // Stopped before anyone is consumed, so a removal signal raised by that finds the clock idle and
  // no later update decides again.
  Stop();
  Dashers::Dasher* player = _battle ? _battle->Player() : nullptr;
  Dashers::Dasher* rival = _battle ? _battle->Opponent() : nullptr;
  // With either side already out there is nothing to weigh, and `_decidedByTime` stays false.
  if (!player || !rival || !player->CanBeConsumed() || !rival->CanBeConsumed()) return;
  _decidedByTime = true;
  if (player->Mass() >= rival->Mass()) {
    // Told before the rival leaves play, as a shot that downs it is.
    Hub::CurrentPlayerConsumedDasher.Fire();
    rival->Consume();
  } else {
    player->Consume();
  }
}

}  // namespace Battle
