#pragma once
#include <string>
#include <vector>

#include "framework/update/IUpdatable.h"
#include "platform/core/Behaviour.h"

namespace Data::Matchmaking {
struct MatchPlayerData;
}
namespace Dashers {
class Dasher;
}

namespace App {

// One played match as the report lists it.
struct MatchRow {
  int match = 0;       // counted from 1
  int level = 0;       // the level number shown to the player (from 1)
  std::string result;  // "win", "lose" or "leave"
  int reward = 0;
  float seconds = 0.f;  // game time from the start to the result
  int finalMass = 0;
  int position = 0;  // the player's place in the score table (from 1)
  int kills = 0;
};

// Watches the matches through the Hub and keeps a row for each one that
// ended: won, lost (after the fail's grace) or left for the lobby.
class MatchRecorder : public Platform::Behaviour, public UpdateSys::IUpdatable {
 public:
  DASHERS_COMPONENT(MatchRecorder, Platform::Behaviour)
  const std::vector<MatchRow>& rows() const { return _rows; }

  // "Match 3: level 2, win after 61.4 s, ..." (no line break).
  static std::string Describe(const MatchRow& row);
  // A short table of the results (counts, rewards, means), with a totals line.
  static std::string Table(const std::vector<MatchRow>& rows);
  static const char* CsvHeader() { return "match,level,result,reward,seconds,final_mass,position,kills"; }
  static std::string CsvLine(const MatchRow& row);

  // Counts the match's game time (the engine's clock loses precision in long runs).
  void OnSystemUpdate(float deltaTime) override { _elapsed += deltaTime; }

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void Begin();
  void End(const char* result);
  void Finish(int reward);
  int PlayerPosition() const;

  std::vector<MatchRow> _rows;
  MatchRow _current;
  bool _inMatch = false;
  bool _awaitingReward = false;
  double _elapsed = 0.0;
  int _playerMass = 0;
  const std::vector<Data::Matchmaking::MatchPlayerData*>* _table = nullptr;
};

}  // namespace App
