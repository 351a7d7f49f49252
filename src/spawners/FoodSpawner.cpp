/*
 * Places random food from the current level's templates. Level generation loads the templates,
 * delay and counts; a frame after it, the routine makes the cells, stocks the pools and runs the
 * initial fill. Spawn puts an item on a cell, while SpawnAt puts a batch at a requested position.
 * Both record their food in SpawnedEntities, whose size SpawnCondition compares with the maximum,
 * and removal during a match gives the item's transform back to the cell spawner.
 */
#include "spawners/FoodSpawner.h"

#include <algorithm>

#include "closed_space/RealObject.h"
#include "food/Food.h"
#include "framework/pooling/PoolingExt.h"
#include "framework/pooling/PoolingPreWarmer.h"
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
  // Cleared even for a null level, so templates of the previous level cannot be picked again.
  EntityPrototypes.clear();
  if (level) {
    EntityPrototypes.assign(level->FoodTemplates().begin(), level->FoodTemplates().end());
    _spawnDelay = level->FoodSpawnDelay();
    _levelId = level->LevelId();
  }
  if (EntityPrototypes.empty())
    Platform::Log::Warning(Utility::SceneExt::ComponentName(*this) + "Level " + _levelId +
                           " lists no food templates; no food is spawned on it");
  // Without game settings both counts keep the values they had.
  if (auto* settings = RuntimeSettings::Settings::GameSettings()) {
    InitialEntityCount = settings->GetInt(RuntimeConsts::SettingsConst::LevelInitialFoodCount);
    MaxEntityCount = settings->GetInt(RuntimeConsts::SettingsConst::LevelMaxFoodCount);
  }
}

void FoodSpawner::BeforeSpawn() {
  if (!_cellSpawner) return;
  // Cells come first because StockPools sizes the pools by how many there are.
  _cellSpawner->CreateCells();
  StockPools();
}

namespace {

// Any element of the pool, handed out or not.
template <class T>
const T* AnyElement(const Pooling::GenericPool& pool) {
  for (const auto* set : {&pool.AvailableElements, &pool.InUseElements})
    for (Pooling::IGenericPoolElement* element : set->items())
      if (const T* found = dynamic_cast<const T*>(element)) return found;
  return nullptr;
}

void StockPool(Pooling::GenericPooler& pooler, const Platform::Template* kind, int count,
               const Platform::Vector3& parkAt) {
  if (!kind) return;
  // Makes up the shortfall only: for a count of 40 with 25 objects present it creates 15, and with
  // 40 or more it creates none. Calling it again for a later level therefore adds no surplus.
  const int missing = count - pooler.GetTotalObjectCount(kind);
  if (missing > 0) pooler.InitializeObjects(kind, missing, parkAt, false);
}

}  // namespace

// Each item holds a cell until it goes, the fill and the top-up stop at their
// counts, and one kind may make up all of it: pools that hold that many of
// every kind, copies included, are never asked to grow while a match runs.
// A pool that grew mid-match would also stay at its highest need for good.
void FoodSpawner::StockPools() const {
  Pooling::GenericPooler* pooler = Pooling::PoolingExt::GenericPooler();
  if (!pooler) return;
  const auto* preWarmer = Pooling::PoolingExt::PoolPreWarmer();
  const Platform::Vector3 parkAt = preWarmer ? preWarmer->InitializeAtPos : ClosedSpace::RealObject::kParkingPosition;
  const auto cells = static_cast<int>(_cellSpawner->FreeCells().size() + _cellSpawner->BusyCells().size());
  // With 100 cells, an initial count of 60 and a maximum of 80, this is min(100, 80) = 80. The
  // larger of the two counts is used because either one may ask for more.
  const int most = std::min(cells, std::max(InitialEntityCount, MaxEntityCount));
  const auto first = EntityPrototypes.begin();
  for (auto kind = first; kind != EntityPrototypes.end(); ++kind) {
    // Looks for the same template earlier in the list, so one listed twice is stocked once.
    if (std::find(first, kind, *kind) != kind) continue;
    StockPool(*pooler, *kind, most, parkAt);
    const Pooling::GenericPool* pool = *kind ? pooler->FindPool(*kind) : nullptr;
    // The sample is needed to reach the template of the fakes, so it is looked up after the food
    // itself is stocked. An empty pool yields no sample and its fakes are skipped.
    const Foods::Food* sample = pool ? AnyElement<Foods::Food>(*pool) : nullptr;
    // Each food needs its full set of fakes: 80 items with 3 fakes apiece would take 160 + 80 =
    // 240.
    if (sample && sample->_realObject)
      StockPool(*pooler, sample->_realObject->_fakeTemplate, most * ClosedSpace::RealObject::_countOfFakes, parkAt);
  }
}

void FoodSpawner::PostLevelGeneration() { StartRoutine(InitialFill()); }

Platform::Routine FoodSpawner::InitialFill() {
  co_await Platform::NextFrame();
  // Must come before the loop, which places food on these cells and draws from these pools.
  BeforeSpawn();
  // Spawn returns quietly when the cells are full, so the level may start with fewer items than
  // InitialEntityCount.
  for (int i = 0; i < InitialEntityCount; ++i) Spawn();
}

const Platform::Template* FoodSpawner::PickTemplate() const {
  if (EntityPrototypes.empty()) return nullptr;
  // A template listed twice holds two slots here, so it has a larger share of the picks.
  return EntityPrototypes[static_cast<std::size_t>(
      Platform::Random::Range(0, static_cast<int>(EntityPrototypes.size())))];
}

void FoodSpawner::Spawn() {
  // Set ahead of the early returns, so an attempt that places nothing still leaves the level's
  // delay in force.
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

// Requested food takes no cell and is not held to the maximum, yet it counts in SpawnedEntities,
// so the regular top-up holds back until the total drops below the maximum.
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
  // Removals outside a match leave the set and the cells untouched.
  if (!MatchInProgress) return;
  auto* food = dynamic_cast<Foods::Food*>(removed);
  if (!food) return;
  Forget(food);
  if (_cellSpawner) _cellSpawner->Remove(food->Transform());
}

}  // namespace Spawners
