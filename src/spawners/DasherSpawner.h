#pragma once
#include <vector>

#include "spawners/InstantSpawnerBase.h"

namespace Dashers {
class Dasher;
}

namespace Spawners {

// Built once, with the dasher's definition, in DasherSpawner.cpp.
extern template class InstantSpawnerBase<Dashers::Dasher>;

// Answers Hub.RequestDasherToSpawn at once: a free point of the level's dasher
// spawn areas, away from the dashers already there, a dasher from the pools
// initialised with the request, and its starting mass; then
// Hub.DasherSpawned. A request with no free point is dropped.
class DasherSpawner : public InstantSpawnerBase<Dashers::Dasher> {
 public:
  int TestMask() const override { return _spawnTestMask; }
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
  std::vector<Dashers::Dasher*> _spawnedDashers;
};

}  // namespace Spawners
