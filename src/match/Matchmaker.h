#pragma once
#include <map>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"

namespace Platform {
class Template;
}
namespace Dashers {
class Dasher;
}
namespace Data::Levels {
class LevelData;
}
namespace Levels {
class IntRandomizationPreset;
}
namespace AI {
class BotsCountSettings;
}
namespace Data::Matchmaking {
struct MatchPlayerData;
class PlayerNames;
}  // namespace Data::Matchmaking

namespace Matchmaking {

// Creates the participants of every match after the level is loaded (the
// bots by the level's presets, then the player), each through a spawn
// request, and keeps the score table: sorted by score with the player first
// on ties, the crown on the leader's dasher, the player's last score for a
// revival, the player's name. Removals count only while a match runs.
class Matchmaker : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(Matchmaker, Platform::Behaviour)
  using MatchPlayerData = ::Data::Matchmaking::MatchPlayerData;

  static constexpr int kPlayerSpawnRetries = 10;

  int _startBiggerCount = 5;
  ::Data::Matchmaking::PlayerNames* _playerNames = nullptr;   // editor
  const Platform::Template* _playerTemplate = nullptr;        // editor
  const Platform::Template* _opponentTemplate = nullptr;      // editor
  const AI::BotsCountSettings* _botsCountSettings = nullptr;  // editor; none: the settings' defaults
  // Opponents generated for the current match.
  int BotsCount = 0;

  Matchmaker();
  ~Matchmaker() override;

  // The records in score order (the list the leaderboard shows).
  const std::vector<MatchPlayerData*>& Players() const { return _players; }
  // Null for an unknown id.
  MatchPlayerData* FindPlayer(int id) const;
  MatchPlayerData* LastBiggestPlayer() const { return _lastBiggestPlayer; }
  bool MatchInProgress() const { return _matchInProgress; }
  int ReviveId() const { return _reviveId; }
  int ReviveScore() const { return _reviveScore; }
  // 1-based place of the player's record in the table; 0 when there is none.
  int PlayerPosition() const;

  // True when a before b in the score order.
  static bool SortByScore(const MatchPlayerData* a, const MatchPlayerData* b);

 protected:
  void Awake() override;

 private:
  void DoInitialSpawn();
  void SpawnOpponents();
  MatchPlayerData& GeneratePlayer(const Platform::Template* prototype, bool isPlayer,
                                  const ::Levels::IntRandomizationPreset* preset, int extraMass);
  int BotsCountOfLevel(int levelIndex) const;
  void OnDasherSpawned(Dashers::Dasher* dasher);
  void OnDasherRemoved(Dashers::Dasher* dasher);
  void OnDasherScoreChanged(Dashers::Dasher* dasher);
  void UpdateScore(MatchPlayerData& record);
  void SortPlayers();
  void ReviseCrownOwner();
  void TransferCrown(MatchPlayerData* record);
  void RevivePlayer();
  void RenamePlayer(const std::string& name);
  void Cleanup();

  bool _matchInProgress = false;
  const ::Data::Levels::LevelData* _levelData = nullptr;
  int _idX = 0;
  std::vector<std::unique_ptr<MatchPlayerData>> _records;  // owns this match's records
  std::map<int, MatchPlayerData*> _playerDatas;
  std::vector<MatchPlayerData*> _players;
  int _reviveId = 0;
  int _reviveScore = 0;
  MatchPlayerData* _lastBiggestPlayer = nullptr;
};

}  // namespace Matchmaking
