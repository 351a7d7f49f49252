#pragma once
#include <vector>

#include "framework/signals/Hub.h"
#include "framework/update/IUpdatable.h"
#include "framework/update/UpdateSystemExt.h"
#include "platform/core/Behaviour.h"
#include "platform/core/OrderedPtrSet.h"

namespace Platform {
class Template;
}

namespace Spawners {

// Keeps a level stocked with entities of one kind: an initial fill after the
// level is generated, then a top-up of one entity per spawn delay while the
// match runs and the subclass's condition holds.
template <class T>
class ContinuousSpawnerBase : public Platform::Behaviour, public UpdateSys::IUpdatable {
 public:
  DASHERS_COMPONENT(ContinuousSpawnerBase, Platform::Behaviour)
  float _spawnDelay = 1.f;
  std::vector<const Platform::Template*> EntityPrototypes;
  Platform::OrderedPtrSet<T> SpawnedEntities;
  float NextSpawnDelay = 0.f;
  int InitialEntityCount = 0;
  int MaxEntityCount = 0;
  bool MatchInProgress = false;

  void OnSystemUpdate(float deltaTime) override { DoSpawningLogic(deltaTime); }

 protected:
  virtual bool SpawnCondition() const = 0;
  virtual void OnCreated() {}
  virtual void OnDisabled() {}
  virtual void PerformBoundsSubscription() = 0;
  virtual void OnLevelGeneration(const ::Data::Levels::LevelData*) {}
  virtual void BeforeSpawn() {}
  virtual void PostLevelGeneration() {}
  virtual void Cleanup() {
    StopSpawning();
    // Index walk over a copy-free view: decommissioning fires signals that
    // this spawner ignores while stopped, so the set does not change here.
    const auto& items = SpawnedEntities.items();
    for (std::size_t i = 0; i < items.size(); ++i)
      if (T* e = items[i]) e->Decommission();
    SpawnedEntities.Clear();
  }
  virtual void StartSpawning() {
    MatchInProgress = true;
    UpdateSys::UpdateSystemExt::StartUpdate(this);
  }
  virtual void StopSpawning() {
    MatchInProgress = false;
    UpdateSys::UpdateSystemExt::StopUpdate(this);
  }
  virtual void DoSpawningLogic(float deltaTime) {
    if (!MatchInProgress || !SpawnCondition()) return;
    NextSpawnDelay -= deltaTime;
    if (NextSpawnDelay <= 0.f) Spawn();
  }
  virtual void Spawn() = 0;
  virtual void AfterSpawn(T*) {}

  // Forgets a removed entity; keeps the set's walk short over long matches.
  void Forget(T* entity) {
    if (!SpawnedEntities.Remove(entity)) return;
    if (SpawnedEntities.items().size() > 2 * SpawnedEntities.size() + 32) SpawnedEntities.Compact();
  }

  void Awake() override {
    auto& go = gameObject();
    go.TieSubscription(::Data::Hub::GenerateLevel.Subscribe(
        [this](const ::Data::Levels::LevelData* level) { OnLevelGeneration(level); }));
    go.TieSubscription(::Data::Hub::PostLevelGen.Subscribe([this] { PostLevelGeneration(); }));
    go.TieSubscription(::Data::Hub::GameStarted.Subscribe([this] { StartSpawning(); }));
    go.TieSubscription(::Data::Hub::Cleanup.Subscribe([this] { Cleanup(); }));
    PerformBoundsSubscription();
    OnCreated();
  }
  void OnDisable() override {
    StopSpawning();
    OnDisabled();
  }
};

}  // namespace Spawners
