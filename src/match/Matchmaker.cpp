/*
 * Keeps the table of the match's participants and the crown of its leader. Once the level is
 * generated, it makes a record for each bot and then for the player, and asks for their dashers
 * through the hub; the spawn signal links each dasher to its record by id. Score changes and
 * removals then update the record, sort the table again and may move the crown. `_records` owns
 * the records, while the id map and the table hold plain pointers into it, so all three are
 * emptied together.
 */
#include "match/Matchmaker.h"

#include "ai/BotsCountSettings.h"
#include "contracts/Skin.h"
#include "dashers/Dasher.h"
#include "framework/signals/Hub.h"
#include "levels/LevelData.h"
#include "levels/MassRndToQuantityData.h"
#include "looks/SkinSystem.h"
#include "match/MatchPlayerData.h"
#include "match/PlayerNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"
#include "profile/PlayerProfile.h"
#include "settings/SROptions.h"
#include "utility/SceneExt.h"

namespace Matchmaking {

using ::Data::Hub;
using Profile::PlayerProfile;

Matchmaker::Matchmaker() = default;
// Defined here, where MatchPlayerData is a complete type, as deleting the owned records requires.
Matchmaker::~Matchmaker() = default;

void Matchmaker::Awake() {
  auto& go = gameObject();
  go.TieSubscription(
      Hub::GenerateLevel.Subscribe([this](const ::Data::Levels::LevelData* level) { _levelData = level; }));
  go.TieSubscription(Hub::PostLevelGen.Subscribe([this] { DoInitialSpawn(); }));
  go.TieSubscription(Hub::GameStarted.Subscribe([this] {
    _matchInProgress = true;
    // The bigger start is used up only when the match begins, so a level generated again before
    // that still grants it.
    PlayerProfile::SetShouldStartBigger(false);
  }));
  go.TieSubscription(Hub::LevelWin.Subscribe([this](const auto&) { _matchInProgress = false; }));
  go.TieSubscription(Hub::GameOver.Subscribe([this](const auto&) { _matchInProgress = false; }));
  go.TieSubscription(Hub::RequestLobbyTransition.Subscribe([this] { _matchInProgress = false; }));
  go.TieSubscription(Hub::Cleanup.Subscribe([this] { Cleanup(); }));
  go.TieSubscription(Hub::DasherSpawned.Subscribe([this](Dashers::Dasher* d) { OnDasherSpawned(d); }));
  go.TieSubscription(Hub::DasherRemoved.Subscribe([this](Dashers::Dasher* d) { OnDasherRemoved(d); }));
  go.TieSubscription(Hub::DasherScoreChanged.Subscribe([this](Dashers::Dasher* d) { OnDasherScoreChanged(d); }));
  go.TieSubscription(Hub::RevivePlayer.Subscribe([this] { RevivePlayer(); }));
  go.TieSubscription(Hub::StartBigger.Subscribe([this] { Hub::IncreasePlayer.Fire(_startBiggerCount); }));
  go.TieSubscription(Hub::PlayerNameChanged.Subscribe([this](const std::string& name) { RenamePlayer(name); }));
  if (SROptions::IsPanelEnabled()) {
    _startBiggerCount = SROptions::Current().StartBiggerCount();
    go.TieSubscription(Hub::SROptionsIntChanged.Subscribe([this](std::string_view name, int value) {
      if (name == SROptions::N_StartBiggerCount) _startBiggerCount = value;
    }));
  }
  // A crowded match never grows the table while it is played.
  _players.reserve(64);
}

Matchmaker::MatchPlayerData* Matchmaker::FindPlayer(int id) const {
  auto it = _playerDatas.find(id);
  return it == _playerDatas.end() ? nullptr : it->second;
}

// Counts from 1 in table order, bots already out included; 0 means the table has no player.
int Matchmaker::PlayerPosition() const {
  for (std::size_t i = 0; i < _players.size(); ++i)
    if (_players[i]->ControlledByPlayer) return static_cast<int>(i) + 1;
  return 0;
}

void Matchmaker::DoInitialSpawn() {
  SpawnOpponents();
  GeneratePlayer(_playerTemplate, true, nullptr, PlayerProfile::ShouldStartBigger() ? _startBiggerCount : 0);
  SortPlayers();
  Hub::PlayersGenerated.Fire(&_players);
}

int Matchmaker::BotsCountOfLevel(int levelIndex) const {
  // Stands in when no settings are assigned, so the level still gets a bot count.
  static const AI::BotsCountSettings kDefaults;
  return (_botsCountSettings ? *_botsCountSettings : kDefaults).GetBotsCountOfLevel(levelIndex);
}

void Matchmaker::SpawnOpponents() {
  const int count = BotsCountOfLevel(PlayerProfile::VisualLevelIndex());
  BotsCount = count;
  int i = 0;
  if (_levelData) {
    for (const ::Levels::MassRndToQuantityData& entry : _levelData->OpponentPresets()) {
      const int n = Platform::Random::Range(entry.MinQuantity, entry.MaxQuantity);
      // The level's count caps the presets: with a count of 5 and entries that roll 3 and 4, the
      // second entry yields only 2 bots.
      for (int k = 0; k < n && i < count; ++k, ++i) GeneratePlayer(_opponentTemplate, false, entry.Preset, 0);
    }
  }
  const ::Levels::IntRandomizationPreset* fallback = _levelData ? _levelData->DefaultOpponentPreset() : nullptr;
  // Fills what the presets left open: if they gave 3 of 5 bots, the last 2 use the default preset,
  // or none without level data.
  for (; i < count; ++i) GeneratePlayer(_opponentTemplate, false, fallback, 0);
}

Matchmaker::MatchPlayerData& Matchmaker::GeneratePlayer(const Platform::Template* prototype, bool isPlayer,
                                                        const ::Levels::IntRandomizationPreset* preset, int extraMass) {
  // Cleanup does not reset the counter, so a dasher left from an earlier match cannot be taken for
  // a new participant.
  const int id = ++_idX;
  const Skins::Data::Skin* skin = Skins::SkinSystem::GetSkin();
  auto record = std::make_unique<MatchPlayerData>();
  if (isPlayer)
    record->Name = PlayerProfile::Name();
  else if (_playerNames)
    record->Name = _playerNames->Roll();
  else
    record->Name = ::Data::Matchmaking::PlayerNames::FallbackName;
  record->Color = skin ? skin->Color() : Platform::Colors::white;
  record->ControlledByPlayer = isPlayer;
  // The reference outlives the move below, because only the owning pointer moves and the record
  // stays where it is.
  MatchPlayerData& data = *record;
  _records.push_back(std::move(record));
  // Entered before the spawn request goes out: OnDasherSpawned finds the record by this id, and
  // can run while the request is still being fired.
  _playerDatas[id] = &data;
  _players.push_back(&data);
  Hub::PlayerDataAdded.Fire(&data);

  ::Data::Gameplay::SpawnRequestData request;
  request.Id = id;
  request.Template = prototype;
  request.Name = data.Name;
  request.Skin = skin;
  request.SpawnDelay = 0.f;
  request.MassRndPreset = preset;
  request.ExtraScoreSize = extraMass;
  request.OverrideScore = 0;
  Hub::RequestDasherToSpawn.Fire(request);
  // A bot without a free point stays out of the match; the player does not:
  // its request is repeated a few times before it is given up.
  for (int retry = 0; isPlayer && !data.IsAlive && retry < kPlayerSpawnRetries; ++retry)
    Hub::RequestDasherToSpawn.Fire(request);
  if (isPlayer && !data.IsAlive)
    Platform::Log::Warning(Utility::SceneExt::ComponentName(*this) +
                           "No free spawn point for the player's dasher; the match has no player");
  return data;
}

void Matchmaker::OnDasherSpawned(Dashers::Dasher* dasher) {
  MatchPlayerData* record = dasher ? FindPlayer(dasher->Id) : nullptr;
  if (!record) return;
  record->Dasher = dasher;
  record->IsAlive = true;
  record->TotalScore = dasher->Mass();
  // The table is not sorted at this point; for the initial spawn, DoInitialSpawn sorts it once
  // after everyone has been added.
  Hub::PlayerScoreChanged.Fire(record);
}

void Matchmaker::OnDasherRemoved(Dashers::Dasher* dasher) {
  // Outside a running match removals are ignored, so clearing the field does not mark records as
  // out or disturb the final table.
  if (!_matchInProgress || !dasher) return;
  MatchPlayerData* record = FindPlayer(dasher->Id);
  if (!record) return;
  if (record->ControlledByPlayer) {
    _reviveId = dasher->Id;
    // Kept for RevivePlayer, which brings the player back with this score.
    _reviveScore = record->TotalScore;
  }
  // Cleared before UpdateScore, which reads the mass only of living participants; the score thus
  // stays at its last value.
  record->IsAlive = false;
  UpdateScore(*record);
}

void Matchmaker::OnDasherScoreChanged(Dashers::Dasher* dasher) {
  if (!dasher || dasher->Id <= 0) return;
  if (MatchPlayerData* record = FindPlayer(dasher->Id)) UpdateScore(*record);
}

void Matchmaker::UpdateScore(MatchPlayerData& record) {
  if (record.IsAlive && record.Dasher) record.TotalScore = record.Dasher->Mass();
  SortPlayers();
  Hub::PlayerScoreChanged.Fire(&record);
}

bool Matchmaker::SortByScore(const MatchPlayerData* a, const MatchPlayerData* b) {
  if (!a || !b) return false;
  // The higher score goes first, and at equal scores the player goes ahead of a bot. Two bots with
  // equal scores compare as neither before the other, so the stable sort keeps their order.
  if (a->TotalScore != b->TotalScore) return a->TotalScore > b->TotalScore;
  return a->ControlledByPlayer && !b->ControlledByPlayer;
}

void Matchmaker::SortPlayers() {
  // Insertion sort: stable, in place, and the table is short.
  for (std::size_t i = 1; i < _players.size(); ++i) {
    MatchPlayerData* moving = _players[i];
    std::size_t j = i;
    // Shifts lower entries right until the moving one fits: from 10, 30, 20, first 30 passes 10,
    // then 20 passes 10, giving 30, 20, 10.
    for (; j > 0 && SortByScore(moving, _players[j - 1]); --j) _players[j] = _players[j - 1];
    _players[j] = moving;
  }
  Hub::PlayersSorted.Fire(&_players);
  ReviseCrownOwner();
}

void Matchmaker::ReviseCrownOwner() {
  if (_players.size() >= 2) {
    MatchPlayerData* top = _players[0];
    MatchPlayerData* second = _players[1];
    // Before the match a shared top score crowns no one; while it runs, the first in the table
    // qualifies even on a tie.
    if (_matchInProgress || top->TotalScore > second->TotalScore) TransferCrown(top);
  } else if (_players.size() == 1) {
    TransferCrown(_players[0]);
  }
}

void Matchmaker::TransferCrown(MatchPlayerData* record) {
  // A leader already out cannot take the crown, which then stays where it was.
  if (!record->IsAlive || record == _lastBiggestPlayer) return;
  // A former holder that is out is left alone, since its dasher has left play and may be in use
  // again.
  if (_lastBiggestPlayer && _lastBiggestPlayer->IsAlive && _lastBiggestPlayer->Dasher)
    _lastBiggestPlayer->Dasher->ToggleCrown(false);
  if (record->Dasher) record->Dasher->ToggleCrown(true);
  _lastBiggestPlayer = record;
}

void Matchmaker::RevivePlayer() {
  // Cleanup empties the map, so an id remembered from the previous match finds no record here.
  MatchPlayerData* record = FindPlayer(_reviveId);
  if (!record) {
    Platform::Log::Warning(Utility::SceneExt::ComponentName(*this) +
                           "Revive asked for while no consumed player is on record; ignored");
    return;
  }
  ::Data::Gameplay::SpawnRequestData request;
  // Reusing the id makes OnDasherSpawned mark the existing record alive again instead of adding a
  // second player to the table.
  request.Id = _reviveId;
  request.Template = _playerTemplate;
  request.Name = record->Name;
  request.Skin = Skins::SkinSystem::GetSkin();
  request.SpawnDelay = 0.f;
  request.MassRndPreset = nullptr;
  request.ExtraScoreSize = 0;
  request.OverrideScore = _reviveScore;
  Hub::RequestDasherToSpawn.Fire(request);
  record->PlayerRevivedAlready = true;
}

void Matchmaker::RenamePlayer(const std::string& name) {
  for (MatchPlayerData* record : _players) {
    if (!record->ControlledByPlayer) continue;
    record->Name = name;
    // The dasher got its own name with the spawn request, so one already spawned has to be renamed
    // as well.
    if (record->Dasher) record->Dasher->Name = name;
  }
}

void Matchmaker::Cleanup() {
  _playerDatas.clear();
  _players.clear();
  _matchInProgress = false;
  // The crown holder's record goes with the table; its dasher is back in
  // its pool and gets the crown taken off when it is reused.
  _lastBiggestPlayer = nullptr;
  // The owners go last, after the map, the table and the crown holder have let go of their
  // pointers.
  _records.clear();
}

}  // namespace Matchmaking
