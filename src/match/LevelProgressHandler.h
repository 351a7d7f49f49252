#pragma once
#include "platform/core/AnimationCurve.h"
#include "platform/core/Behaviour.h"

namespace Dashers {
class Dasher;
}

namespace Matchmaking {

class Matchmaker;

// Decides how a match ends and what it pays. Counts the live bots once the
// match has started: one left asks for the battle, none is a win; the
// player's removal is a fail one second (game time) later unless the match
// is won in that second. A win pays the base reward plus the mass-based part,
// a fail the mass-based part, a leave nothing. Every lobby request reloads
// the current level, after recording a leave if a match was running.
class LevelProgressHandler : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(LevelProgressHandler, Platform::Behaviour)
  // Soft-currency multiplier by the player's mass.
  Platform::AnimationCurve _scMultiplierToPlayerSize = Platform::AnimationCurve::Constant(0.f, 1.f, 1.f);  // editor
  Matchmaker* _matchmaker = nullptr;                                                                       // editor

  bool LevelInProgress() const { return _levelInProgress; }
  int LevelProgress() const { return _levelProgress; }
  int AliveBots() const { return static_cast<int>(_aliveBots); }
  int LevelSCReward() const { return _levelSCReward; }
  Dashers::Dasher* CurrentPlayerDasher() const { return _currentPlayerDasher; }

  // (total - alive) / total as a percentage, halves to even; 0 for no bots.
  static int Progress(int totalBots, int aliveBots);
  // The integer nearest to k * mass (halves to even), plus the base for a win.
  static int Reward(const Platform::AnimationCurve& multiplier, int mass, int baseReward, bool win);

 protected:
  void Awake() override;

 private:
  void OnGameStarted();
  void OnDasherRemoved(Dashers::Dasher* dasher);
  void OnLobbyRequested();
  void UpdateProgress();
  void ProccesLevelWin();
  void ProcessLevelFail();
  void ProcessLevelLeave();
  void PayReward(bool win);
  Platform::Routine FailAfterGrace();
  Platform::Routine WinUncontested();

  bool _levelInProgress = false;
  int _levelSCReward = 0;
  int _levelProgress = 0;
  Dashers::Dasher* _currentPlayerDasher = nullptr;
  float _aliveBots = 0.f;
};

}  // namespace Matchmaking
