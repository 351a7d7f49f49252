/*
 * Spawns dashers on request, choosing a free point, setting up the pooled dasher and announcing
 * it. Hub signals drive it: level generation selects the bot settings, and each spawn request runs
 * SpawnOnRequest. The list of live dashers is also kept by signals, and CullSpawnPoint uses it to
 * keep new arrivals at a distance.
 */
#include "spawners/DasherSpawner.h"

#include <algorithm>

#include "ai/AIControlledDasher.h"
#include "ai/BotsAISettings.h"
#include "dashers/Dasher.h"
#include "framework/pooling/PoolingExt.h"
#include "levels/IntRandomizationPreset.h"
#include "levels/Masks.h"
#include "profile/PlayerProfile.h"

namespace Spawners {

using ::Data::Hub;

template class InstantSpawnerBase<Dashers::Dasher>;

void DasherSpawner::OnCreated() {
  auto& go = gameObject();
  go.TieSubscription(Hub::RequestDasherToSpawn.Subscribe(
      [this](const ::Data::Gameplay::SpawnRequestData& request) { SpawnOnRequest(request); }));
  // SpawnOnRequest fires this signal too, so its own dashers enter the list this way and must not
  // be added there again.
  go.TieSubscription(Hub::DasherSpawned.Subscribe([this](Dashers::Dasher* d) {
    if (d) _spawnedDashers.push_back(d);
  }));
  go.TieSubscription(Hub::DasherRemoved.Subscribe([this](Dashers::Dasher* d) {
    auto it = std::find(_spawnedDashers.begin(), _spawnedDashers.end(), d);
    if (it != _spawnedDashers.end()) _spawnedDashers.erase(it);
  }));
  go.TieSubscription(Hub::Cleanup.Subscribe([this] { _spawnedDashers.clear(); }));
  // Also now, not only on the first frame: the level (and its spawn requests)
  // may come in a Start that runs before ours.
  SetupMask();
}

void DasherSpawner::SetupMask() { _spawnTestMask = MaskUtil::Masks::DasherSpawnTestMask; }

void DasherSpawner::PerformBoundsSubscription() {
  gameObject().TieSubscription(
      Hub::DasherSpawnBoundsAdded.Subscribe([this](const Platform::Bounds& box) { Bounds.push_back(box); }));
}

void DasherSpawner::OnLevelGeneration(const ::Data::Levels::LevelData* level) {
  InstantSpawnerBase::OnLevelGeneration(level);
  // Settings count levels from 1.
  const bool found =
      _botsAISettings && _botsAISettings->SettingsForLevel(Profile::PlayerProfile::VisualLevelIndex() + 1, _levelBots);
  // Points at the member copy filled above; null means bots spawned on this level keep the
  // settings they have.
  _currentBotsAISettings = found ? &_levelBots : nullptr;
}

bool DasherSpawner::CullSpawnPoint(const Platform::Vector3& point) {
  // The base test goes first, then the distance to each listed dasher. A point exactly _clearance
  // away is accepted.
  if (InstantSpawnerBase::CullSpawnPoint(point)) return true;
  for (const Dashers::Dasher* d : _spawnedDashers)
    if (glm::distance(point, d->Position()) < _clearance) return true;
  return false;
}

Dashers::Dasher* DasherSpawner::SpawnOnRequest(const ::Data::Gameplay::SpawnRequestData& request) {
  Platform::Vector3 point;
  if (!request.Template) return nullptr;
  // The player starts well clear of every bot when the level has room for
  // it, else as close as any other dasher may.
  const bool player = request.Template == _playerTemplate && _playerClearance > _overlapPreventionDistance;
  // Must be set before the search, because CullSpawnPoint reads it. With clearances of 20 and 5,
  // the player is tried at 20 and, if that fails, at 5; other dashers get one try at 5.
  _clearance = player ? _playerClearance : _overlapPreventionDistance;
  bool found = FindSpawnPoint(point);
  if (!found && player) {
    _clearance = _overlapPreventionDistance;
    found = FindSpawnPoint(point);
  }
  if (!found) return nullptr;
  auto* dasher = Pooling::PoolingExt::Pool<Dashers::Dasher>(request.Template, point);
  if (!dasher) return nullptr;
  dasher->Init(request.Id, request.Template, request.Name, request.Skin);
  // A dasher without a bot AI gives null here and skips both the settings and the speed scale.
  if (auto* bot = dynamic_cast<AI::AIControlledDasher*>(dasher->_ai); bot && _currentBotsAISettings) {
    bot->ApplySettings(*_currentBotsAISettings);
    dasher->SetSpeedScale(_currentBotsAISettings->SpeedScale);
  }
  SetStartingMass(*dasher, request);
  // Fired after the mass and bot settings are in place, so listeners receive a fully set up
  // dasher.
  Hub::DasherSpawned.Fire(dasher);
  SpawnedEntities.Insert(dasher);
  return dasher;
}

void DasherSpawner::SetStartingMass(Dashers::Dasher& dasher, const ::Data::Gameplay::SpawnRequestData& request) {
  if (request.OverrideScore > 0)
    dasher.SetScoreValue(request.OverrideScore);
  else if (request.MassRndPreset)
    dasher.SetScoreValue(request.MassRndPreset->Roll());
  // The extra is added to whichever mass now holds: the override if above 0, else the preset's
  // roll, else the existing one. A mass of 50 with an extra of 10 sets 60.
  dasher.SetScoreValue(dasher.Mass() + request.ExtraScoreSize);
}

}  // namespace Spawners
