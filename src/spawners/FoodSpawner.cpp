#include "spawners/FoodSpawner.h"

#include "food/Food.h"
#include "framework/pooling/PoolingExt.h"
#include "levels/LevelData.h"
#include "platform/core/Random.h"
#include "platform/core/Template.h"
#include "platform/log/Log.h"
#include "platform/routines/Awaitables.h"
#include "settings/GameSettings.h"
#include "settings/Settings.h"
#include "settings/SettingsConst.h"
#include "spawners/CellSpawner.h"
#include "utility/SceneExt.h"

namespace Spawners {

void FoodSpawner::PerformBoundsSubscription() {
  auto& go = gameObject();
  go.TieSubscription(::Data::Hub::FoodRemoved.Subscribe([this](::Data::Contracts::IFood* f) { OnFoodRemoved(f); }));
  go.TieSubscription(::Data::Hub::SpawnFoodRequest.Subscribe([this](const ::Data::FoodSpawnData& d) { SpawnAt(d); }));
}

void FoodSpawner::OnLevelGeneration(const ::Data::Levels::LevelData* level) {
  EntityPrototypes.clear();
  if (level) {
    EntityPrototypes.assign(level->FoodTemplates().begin(), level->FoodTemplates().end());
    _spawnDelay = level->FoodSpawnDelay();
    _levelId = level->LevelId();
  }
  if (EntityPrototypes.empty())
    Platform::Log::Warning(Utility::SceneExt::ComponentName(*this) + "Level " + _levelId +
                           " lists no food templates; no food is spawned on it");
  if (auto* settings = RuntimeSettings::Settings::GameSettings()) {
    InitialEntityCount = settings->GetInt(RuntimeConsts::SettingsConst::LevelInitialFoodCount);
    MaxEntityCount = settings->GetInt(RuntimeConsts::SettingsConst::LevelMaxFoodCount);
  }
}

void FoodSpawner::BeforeSpawn() {
  if (_cellSpawner) _cellSpawner->CreateCells();
}

void FoodSpawner::PostLevelGeneration() { StartRoutine(InitialFill()); }

Platform::Routine FoodSpawner::InitialFill() {
  co_await Platform::NextFrame();
  BeforeSpawn();
  for (int i = 0; i < InitialEntityCount; ++i) Spawn();
}

const Platform::Template* FoodSpawner::PickTemplate() const {
  if (EntityPrototypes.empty()) return nullptr;
  return EntityPrototypes[static_cast<std::size_t>(
      Platform::Random::Range(0, static_cast<int>(EntityPrototypes.size())))];
}

void FoodSpawner::Spawn() {
  NextSpawnDelay = _spawnDelay;
  if (!_cellSpawner || _cellSpawner->IsFull()) return;
  const Platform::Template* prototype = PickTemplate();
  if (!prototype) return;
  Foods::Food* food = Pooling::PoolingExt::Pool<Foods::Food>(prototype);
  if (!food) return;
  _cellSpawner->Place(food->Transform());
  SpawnedEntities.Insert(food);
  AfterSpawn(food);
}

void FoodSpawner::SpawnAt(const ::Data::FoodSpawnData& request) {
  for (int i = 0; i < request.FoodCount; ++i) {
    const Platform::Template* prototype = PickTemplate();
    if (!prototype) return;
    Foods::Food* food = Pooling::PoolingExt::Pool<Foods::Food>(prototype, request.Position);
    if (!food) return;
    SpawnedEntities.Insert(food);
    AfterSpawn(food);
  }
}

void FoodSpawner::OnFoodRemoved(::Data::Contracts::IFood* removed) {
  if (!MatchInProgress) return;
  auto* food = dynamic_cast<Foods::Food*>(removed);
  if (!food) return;
  Forget(food);
  if (_cellSpawner) _cellSpawner->Remove(food->Transform());
}

}  // namespace Spawners
