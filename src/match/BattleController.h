#pragma once
#include <vector>

#include "platform/core/Behaviour.h"

namespace Dashers {
class Dasher;
}

namespace Battle {

class Gun;

// Sets up the closing duel when one bot is left: the player and the first
// bot still on the level stop being able to eat each other and their guns
// fire at each other; the bot's brain switches to its battle branch. A win
// or a fail disables both guns. Hub.BattleStarted fires even when no duel
// could be set up (the last bot was being eaten at that moment).
class BattleController : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(BattleController, Platform::Behaviour)
  const std::vector<Dashers::Dasher*>& OpponentDashers() const { return _opponentDashers; }
  Dashers::Dasher* Player() const { return _player; }
  Dashers::Dasher* Opponent() const { return _opponent; }
  bool BattleStarted() const { return _battleStarted; }

  // The gun among the dasher's children, or none.
  static Gun* GunOf(Dashers::Dasher& dasher);

 protected:
  void Awake() override;

 private:
  void OnCleanup();
  void OnDasherSpawned(Dashers::Dasher* dasher);
  void OnDasherRemoved(Dashers::Dasher* dasher);
  void StartBattle();
  void StopBattle();

  std::vector<Dashers::Dasher*> _opponentDashers;  // spawn order
  Dashers::Dasher* _player = nullptr;
  Dashers::Dasher* _opponent = nullptr;
  bool _battleStarted = false;
};

}  // namespace Battle
