#pragma once
#include "framework/update/IUpdatable.h"
#include "platform/core/Behaviour.h"

namespace Battle {

class BattleController;

// Bounds the closing duel, so that every match ends: a duel still on after
// `_timeLimit` seconds of game time is decided by mass, and the lighter
// duellist is out as if shot down (a tie goes to the player, as the score
// table gives it ties). A limit of 0 or less lets the duel run until
// someone is shot down.
class DuelClock : public Platform::Behaviour, public UpdateSys::IUpdatable {
 public:
  DASHERS_COMPONENT(DuelClock, Platform::Behaviour)
  float _timeLimit = 90.f;
  BattleController* _battle = nullptr;  // editor

  bool Running() const { return _running; }
  // The last duel was ended by the clock rather than by a shot.
  bool DecidedByTime() const { return _decidedByTime; }
  // Whole seconds left on the clock, rounded up; the limit when it is not running.
  int SecondsLeft() const;

  void OnSystemUpdate(float deltaTime) override;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void Start();
  void Stop();
  void Decide();

  float _startedAt = 0.f;
  bool _running = false;
  bool _decidedByTime = false;
};

}  // namespace Battle
