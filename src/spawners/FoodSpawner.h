#pragma once
#include <string>

#include "spawners/ContinuousSpawnerBase.h"

namespace Foods {
class Food;
}

namespace Spawners {

class CellSpawner;

// Fills the level with food on free cells of its cell spawner and keeps it
// topped up to the game settings' maximum during a match. Before the first
// fill it stocks the pools with as much food of each kind as the level can
// ever hold, so a match never creates food.
class FoodSpawner : public ContinuousSpawnerBase<Foods::Food> {
 public:
  DASHERS_COMPONENT(FoodSpawner, ContinuousSpawnerBase<Foods::Food>)
  CellSpawner* _cellSpawner = nullptr;  // editor

 protected:
  bool SpawnCondition() const override { return static_cast<int>(SpawnedEntities.size()) < MaxEntityCount; }
  void PerformBoundsSubscription() override;
  void OnLevelGeneration(const ::Data::Levels::LevelData* level) override;
  void BeforeSpawn() override;
  void PostLevelGeneration() override;
  void Spawn() override;

 private:
  Platform::Routine InitialFill();
  void SpawnAt(const ::Data::FoodSpawnData& request);
  void OnFoodRemoved(::Data::Contracts::IFood* food);
  const Platform::Template* PickTemplate() const;
  void StockPools() const;
  std::string _levelId;
};

}  // namespace Spawners
