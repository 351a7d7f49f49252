#pragma once
#include <string>
#include <string_view>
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
  int position = 0;  // the player's place as the result shows it (from 1; 1 for a win)
  int kills = 0;
  std::string player;  // the model that played ("skilled", "novice", "idle")
  // How the bots of the match died: sent into a bigger bot by the population
  // control, eaten in a hunt (by a bot or the player), shot in the duel.
  int sendOffDeaths = 0;
  int huntDeaths = 0;
  int duelDeaths = 0;
};

// Watches the matches through the Hub and keeps a row for each one that
// ended: won, lost (after the fail's grace) or left for the lobby.
class MatchRecorder : public Platform::Behaviour, public UpdateSys::IUpdatable {
 public:
  DASHERS_COMPONENT(MatchRecorder, Platform::Behaviour)
  const std::vector<MatchRow>& rows() const { return _rows; }
  // The player model named in each row.
  void SetPlayerModel(std::string name) { _playerModel = std::move(name); }

  // "Match 3: level 2, win after 61.4 s, ..." (no line break).
  static std::string Describe(const MatchRow& row);
  // A short table of the results (counts, rewards, means), with a totals line.
  static std::string Table(const std::vector<MatchRow>& rows);
  static const char* CsvHeader() {
    return "match,level,result,reward,seconds,final_mass,position,kills,player,bot_sendoffs,bot_hunts,bot_duels";
  }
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
  void CountBotDeath(const Dashers::Dasher& bot);
  int PlayerPosition(std::string_view result) const;

  std::vector<MatchRow> _rows;
  MatchRow _current;
  bool _inMatch = false;
  bool _awaitingReward = false;
  double _elapsed = 0.0;
  int _playerMass = 0;
  int _placeWhenOut = 0;  // the player's place as it was eaten, 0 before
  std::string _playerModel = "skilled";
  std::vector<Dashers::Dasher*> _liveBots;
  const std::vector<Data::Matchmaking::MatchPlayerData*>* _table = nullptr;
};

}  // namespace App
