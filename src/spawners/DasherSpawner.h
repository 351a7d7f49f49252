#pragma once
#include <vector>

#include "ai/AISettingsBlock.h"
#include "spawners/InstantSpawnerBase.h"

namespace Dashers {
class Dasher;
}
namespace Platform {
class Template;
}
namespace AI {
struct AISettingsBlock;
class BotsAISettings;
}  // namespace AI

namespace Spawners {

// Built once, with the dasher's definition, in DasherSpawner.cpp.
extern template class InstantSpawnerBase<Dashers::Dasher>;

// Answers Hub.RequestDasherToSpawn at once: a free point of the level's dasher
// spawn areas, away from the dashers already there (the player farther), a dasher from the pools
// initialised with the request, and its starting mass; then
// Hub.DasherSpawned. A bot's brain gets its level's AI settings. A request
// with no free point is dropped.
class DasherSpawner : public InstantSpawnerBase<Dashers::Dasher> {
 public:
  DASHERS_COMPONENT(DasherSpawner, InstantSpawnerBase<Dashers::Dasher>)
  const AI::BotsAISettings* _botsAISettings = nullptr;  // editor
  // The player's dasher starts at least this far from every other dasher
  // when the spawn areas have room (else at the usual clearance).
  const Platform::Template* _playerTemplate = nullptr;  // editor
  float _playerClearance = 0.f;                         // editor

  int TestMask() const override { return _spawnTestMask; }
  // The block for the current level's bots, or null.
  const AI::AISettingsBlock* CurrentBotsAISettings() const { return _currentBotsAISettings; }
  // Dashers on the level now, in spawn order.
  const std::vector<Dashers::Dasher*>& SpawnedDashers() const { return _spawnedDashers; }

  // The dasher, or null when the request was dropped.
  Dashers::Dasher* SpawnOnRequest(const ::Data::Gameplay::SpawnRequestData& request);

 protected:
  void OnCreated() override;
  void SetupMask() override;
  void PerformBoundsSubscription() override;
  void OnLevelGeneration(const ::Data::Levels::LevelData* level) override;
  bool CullSpawnPoint(const Platform::Vector3& point) override;

 private:
  static void SetStartingMass(Dashers::Dasher& dasher, const ::Data::Gameplay::SpawnRequestData& request);

  int _spawnTestMask = 0;
  float _clearance = 1.f;                                       // from other dashers, for the request being served
  const AI::AISettingsBlock* _currentBotsAISettings = nullptr;  // &_levelBots, or null
  AI::AISettingsBlock _levelBots;
  std::vector<Dashers::Dasher*> _spawnedDashers;
};

}  // namespace Spawners
