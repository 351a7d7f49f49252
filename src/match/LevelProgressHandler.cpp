/*
 * Turns spawn and removal signals into one outcome for the match. Spawns raise the bot count;
 * removals during the match lower it and move the progress, or start the delayed fail when it is
 * the player who goes. Win, fail and leave all pass through the `_levelInProgress` flag: the first
 * to arrive clears it and stops the pending routines, so the others then do nothing. Cleanup
 * resets the count, the progress and the player for the next level.
 */
#include "match/LevelProgressHandler.h"

#include <cmath>

#include "dashers/Dasher.h"
#include "framework/signals/Hub.h"
#include "match/Matchmaker.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/routines/Awaitables.h"
#include "profile/PlayerProfile.h"
#include "settings/GameSettings.h"
#include "settings/SROptions.h"
#include "settings/Settings.h"
#include "settings/SettingsConst.h"
#include "utility/SceneExt.h"

namespace Matchmaking {

using ::Data::Hub;
using Profile::PlayerProfile;

int LevelProgressHandler::Progress(int totalBots, int aliveBots) {
  if (totalBots <= 0) return 0;
  // With 8 bots, 7 alive give 12.5, which rounds to 12, and 5 alive give 37.5, which rounds to 38.
  const double share = static_cast<double>(totalBots - aliveBots) / static_cast<double>(totalBots) * 100.0;
  return static_cast<int>(std::nearbyint(share));
}

int LevelProgressHandler::Reward(const Platform::AnimationCurve& multiplier, int mass, int baseReward, bool win) {
  const float k = multiplier.Evaluate(static_cast<float>(mass));
  // A multiplier of 1.5 at mass 25 gives 37.5, rounded to 38; with a base of 100 a win pays 138
  // and a fail 38.
  const int massPart = static_cast<int>(std::nearbyint(static_cast<double>(k) * mass));
  return win ? baseReward + massPart : massPart;
}

void LevelProgressHandler::Awake() {
  if (auto* settings = RuntimeSettings::Settings::GameSettings())
    _levelSCReward = settings->GetInt(RuntimeConsts::SettingsConst::LevelSoftCurrencyReward);
  else
    Platform::Log::Warning(Utility::SceneExt::ComponentName(*this) +
                           "Created before the settings manager: the win reward's base is 0");
  auto& go = gameObject();
  go.TieSubscription(Hub::GameStarted.Subscribe([this] { OnGameStarted(); }));
  go.TieSubscription(Hub::DasherSpawned.Subscribe([this](Dashers::Dasher* d) {
    if (!d) return;
    if (d->IsControlledByPlayer())
      _currentPlayerDasher = d;
    else
      _aliveBots += 1.f;
  }));
  go.TieSubscription(Hub::DasherRemoved.Subscribe([this](Dashers::Dasher* d) { OnDasherRemoved(d); }));
  go.TieSubscription(Hub::RequestLobbyTransition.Subscribe([this] { OnLobbyRequested(); }));
  go.TieSubscription(Hub::BattleStarted.Subscribe([this] {
    // A player already out leaves the mass at -1, so the removal is not taken for a lost duel.
    if (_levelInProgress && _currentPlayerDasher && _currentPlayerDasher->CanBeConsumed())
      _duelStartMass = _currentPlayerDasher->Mass();
  }));
  go.TieSubscription(Hub::Cleanup.Subscribe([this] {
    _levelProgress = 0;
    _aliveBots = 0.f;
    _levelInProgress = false;
    // Back in its pool: a level whose player could not be placed pays for no one's mass.
    _currentPlayerDasher = nullptr;
  }));
  if (SROptions::IsPanelEnabled()) go.TieSubscription(Hub::SRCheatsLevelWin.Subscribe([this] { ProccesLevelWin(); }));
}

void LevelProgressHandler::OnGameStarted() {
  _levelInProgress = true;
  if (_currentPlayerDasher) {
    // Both grace values are passed as points in game time, not as durations.
    const float now = Platform::Time::time();
    _currentPlayerDasher->SetStartGrace(now + _startProtection, now + _botsNoticeAfter);
  }
  _duelStartMass = -1;
  _lostInDuel = false;
  // Nothing to eliminate (no bots, or none could be placed): the match is
  // won as it starts, once every other starter has seen the start.
  if (_aliveBots <= 0.f) StartRoutine(WinUncontested());
}

Platform::Routine LevelProgressHandler::WinUncontested() {
  co_await Platform::NextFrame();
  // Set by hand, since Progress gives 0 for a level without bots.
  _levelProgress = 100;
  ProccesLevelWin();
}

void LevelProgressHandler::OnDasherRemoved(Dashers::Dasher* dasher) {
  if (!_levelInProgress || !dasher) return;
  if (dasher == _currentPlayerDasher) {
    // The mass is -1 until a duel begins with the player in it, so 0 or more marks this removal as
    // a duel loss.
    _lostInDuel = _duelStartMass >= 0;
    StartRoutine(FailAfterGrace());
    return;
  }
  if (dasher->IsControlledByPlayer()) return;
  _aliveBots -= 1.f;
  // Done before the outcome is chosen, so that a win reports the progress with this bot counted.
  UpdateProgress();
  // The count moves in whole steps of 1, so comparing the float exactly works here.
  if (_aliveBots == 0.f)
    ProccesLevelWin();
  else if (_aliveBots == 1.f)
    Hub::RequestToStartBattle.Fire();
}

void LevelProgressHandler::UpdateProgress() {
  // The total is the number of bots asked for, not placed: with 10 asked for and 8 placed, the
  // first removal leaves 7 alive and shows 30.
  const int total = _matchmaker ? _matchmaker->BotsCount : 0;
  _levelProgress = Progress(total, static_cast<int>(_aliveBots));
}

Platform::Routine LevelProgressHandler::FailAfterGrace() {
  co_await Platform::WaitForSeconds{1.f};
  ProcessLevelFail();
}

void LevelProgressHandler::OnLobbyRequested() {
  if (_levelInProgress) ProcessLevelLeave();
  Hub::LoadCurrentLevel.Fire();
}

void LevelProgressHandler::ProccesLevelWin() {
  if (!_levelInProgress) return;
  _levelInProgress = false;
  StopAllRoutines();
  // Read before the level index is raised below, so both signals name the level just won.
  const ::Data::Gameplay::WinLevelData data{PlayerProfile::VisualLevelIndex(), _levelProgress};
  Hub::TrackLevelWin.Fire(data);
  Hub::LevelWin.Fire(data);
  PlayerProfile::SetVisualLevelIndex(PlayerProfile::VisualLevelIndex() + 1);
  PayReward(true);
}

void LevelProgressHandler::ProcessLevelFail() {
  if (!_levelInProgress) return;
  _levelInProgress = false;
  StopAllRoutines();
  using ::Data::Matchmaking::GameOverReason;
  const ::Data::Gameplay::GameOverData data{_lostInDuel ? GameOverReason::DuelLost : GameOverReason::Consumed, false,
                                            _levelProgress};
  Hub::TrackLevelFail.Fire(data);
  Hub::GameOver.Fire(data);
  PayReward(false);
}

void LevelProgressHandler::ProcessLevelLeave() {
  if (!_levelInProgress) return;
  _levelInProgress = false;
  StopAllRoutines();
  Hub::TrackLevelLeave.Fire(::Data::Gameplay::LeaveLevelData{PlayerProfile::VisualLevelIndex(), _levelProgress});
}

void LevelProgressHandler::PayReward(bool win) {
  int mass = _currentPlayerDasher ? _currentPlayerDasher->Mass() : 0;
  // A lost duel is paid by the mass held when it began, so mass lost to shots during the duel does
  // not lower the reward.
  if (!win && _lostInDuel) mass = _duelStartMass;
  const int reward = Reward(_scMultiplierToPlayerSize, mass, _levelSCReward, win);
  Hub::PlayerRewardCalculated.Fire(reward);
  PlayerProfile::AddSoftCurrency(reward);
}

}  // namespace Matchmaking
