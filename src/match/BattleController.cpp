/*
 * Follows the dashers of a level through Hub signals and runs the duel between the player and one
 * bot. Spawn and removal signals keep the list of bots current, RequestToStartBattle picks the
 * opponent from it and arms both sides, and a win or a game over disarms them. Dashers are held as
 * raw pointers and are not owned.
 */
#include "match/BattleController.h"

#include <algorithm>

#include "ai/AIControlledDasher.h"
#include "dashers/Dasher.h"
#include "framework/signals/Hub.h"
#include "match/Gun.h"
#include "platform/core/GameObject.h"

namespace Battle {

using Dashers::Dasher;
using Data::Hub;

void BattleController::Awake() {
  // Every bot of a crowded level fits without growing.
  _opponentDashers.reserve(64);
  Platform::GameObject& self = gameObject();
  self.TieSubscription(Hub::Cleanup.Subscribe([this] { OnCleanup(); }));
  self.TieSubscription(Hub::DasherSpawned.Subscribe([this](Dasher* d) { OnDasherSpawned(d); }));
  self.TieSubscription(Hub::DasherRemoved.Subscribe([this](Dasher* d) { OnDasherRemoved(d); }));
  self.TieSubscription(Hub::RequestToStartBattle.Subscribe([this] { StartBattle(); }));
  self.TieSubscription(Hub::LevelWin.Subscribe([this](const Data::Gameplay::WinLevelData&) { StopBattle(); }));
  self.TieSubscription(Hub::GameOver.Subscribe([this](const Data::Gameplay::GameOverData&) { StopBattle(); }));
}

void BattleController::OnCleanup() {
  _opponentDashers.clear();
  _battleStarted = false;
}

void BattleController::OnDasherSpawned(Dasher* dasher) {
  if (!dasher) return;
  if (dasher->IsControlledByPlayer()) {
    _player = dasher;
  } else {
    _opponentDashers.push_back(dasher);
  }
}

// Erasing in place keeps the spawn order, on which StartBattle's choice of the first bot depends.
// The player is never in this list, so its removal changes nothing here.
void BattleController::OnDasherRemoved(Dasher* dasher) {
  auto it = std::find(_opponentDashers.begin(), _opponentDashers.end(), dasher);
  if (it != _opponentDashers.end()) _opponentDashers.erase(it);
}

Gun* BattleController::GunOf(Dasher& dasher) { return dasher.gameObject().GetComponentInChildren<Gun>(true); }

void BattleController::StartBattle() {
  // Forgets the opponent of an earlier battle; if no bot qualifies now, StopBattle sees null and
  // leaves the guns alone.
  _opponent = nullptr;
  for (Dasher* d : _opponentDashers) {
    if (d->CanBeConsumed()) {
      _opponent = d;
      break;
    }
  }
  if (_opponent && _player) {
    _player->CanConsumeDashers = false;
    if (Gun* gun = GunOf(*_player)) {
      gun->SetTarget(_opponent);
      gun->EnableFire();
    }
    _opponent->CanConsumeDashers = false;
    auto* brain = _opponent->gameObject().GetComponent<AI::AIControlledDasher>();
    if (Gun* gun = GunOf(*_opponent)) {
      gun->SetTarget(_player);
      // A gentle level's bot throws at where the player is rather than where it will be.
      gun->SetLead(brain ? brain->AimLead() : 1.f);
      gun->EnableFire();
    }
    if (brain) {
      brain->SetTarget(_player);
      brain->SetBattleMode(true);
    }
  }
  _battleStarted = true;
  // Fired last, so listeners find the guns set up and BattleStarted() already true.
  Hub::BattleStarted.Fire();
}

void BattleController::StopBattle() {
  // Once a duel has been stopped the flag is false, so a second win or game over signal does
  // nothing.
  if (!_battleStarted || !_opponent || !_player) return;
  if (Gun* gun = GunOf(*_player)) gun->DisableFire();
  if (Gun* gun = GunOf(*_opponent)) gun->DisableFire();
  _battleStarted = false;
}

}  // namespace Battle
