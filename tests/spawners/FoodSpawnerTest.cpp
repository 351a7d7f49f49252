/*
 * Runs a food spawner and its grid of cells through a level's life using hub signals and simulated
 * time. Generate announces the level, the first fill appears some frames later, GameStarted lets
 * eaten food be removed and replaced, and Cleanup empties the field and frees the cells. The
 * counts come from settings that are read per level, so SetCounts has to come before Generate.
 * Tests compare the spawner's entities, the busy and free cells, and the pool totals.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/FoodTemplates.h"
#include "contracts/IFood.h"
#include "food/Food.h"
#include "framework/pooling/GenericPool.h"
#include "framework/pooling/GenericPooler.h"
#include "framework/pooling/PoolingExt.h"
#include "framework/signals/Hub.h"
#include "levels/LevelData.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/core/Transform.h"
#include "platform/log/LogCapture.h"
#include "settings/GameSettings.h"
#include "settings/Settings.h"
#include "settings/SettingsConst.h"
#include "spawners/CellSpawner.h"
#include "spawners/FoodSpawner.h"
#include "support/EngineFixture.h"

namespace {

using Data::Hub;
using Foods::Food;
using RuntimeSettings::SettingsTypes::LocalSettingsData;
using RuntimeSettings::SettingsTypes::SettingType;

// A dasher as the food signals see it: something else that is eaten.
class OtherFood : public Data::Contracts::IFood {
 public:
  Platform::Vector3 Position() const override { return Platform::Vector3(0.f); }
  Platform::Transform& Transform() const override { return *t; }
  int Mass() const override { return 5; }
  int MaxDasherPursuers() const override { return 1; }
  int CurrentDasherPursuers() const override { return 0; }
  int TargetPriority() const override { return 1; }
  void AddDasherPursuer(Data::Contracts::IPursuer*) override {}
  void RemoveDasherPursuer(Data::Contracts::IPursuer*) override {}
  Data::Contracts::ITargetable* GetRealTarget() override { return this; }
  Platform::Transform& GetNearestAvatarFor(const Platform::Vector3&) override { return *t; }
  void DisableCollision() override {}
  void RestoreCollision() override {}
  bool CanBeConsumed() const override { return true; }
  void Consume() override {}
  bool IsDasher() const override { return true; }
  int ScoreValue() const override { return 5; }
  // Not owned and null at first; Transform and GetNearestAvatarFor dereference it, so a test must
  // set it before handing the object to a signal.
  Platform::Transform* t = nullptr;
};

class FoodSpawnerTest : public TestSupport::EngineFixture {
 protected:
  FoodSpawnerTest() {
    Make("Pools").AddComponent<Pooling::GenericPooler>();
    Content::RegisterFoodTemplates();
    settings = std::make_shared<RuntimeSettings::RemoteAdapter::GameSettings>();
    RuntimeSettings::Settings::SetGameSettings(settings);
    SetCounts(50, 60);
    auto& go = Make("Food");
    // The object stays inactive while its components are added and wired, so they are switched on
    // only once the grid's size and the link to the cell spawner are in place.
    go.SetActive(false);
    cells = &go.AddComponent<Spawners::CellSpawner>();
    // A radius of 5 spans 10 units, which at 2 units a cell makes 5 cells a side.
    cells->_placeRadius = 5.f;
    cells->_cellSize = 2.f;  // 5 x 5 = 25 cells
    spawner = &go.AddComponent<Spawners::FoodSpawner>();
    spawner->_cellSpawner = cells;
    go.SetActive(true);
    level.SetId("test");
    // One second per new item: the timings in the tests below are counted against this.
    level.SetFoodSpawnDelay(1.f);
    level.SetFoodTemplates(
        Data::Levels::TemplateList("food", {Platform::TemplateLibrary::Find(Content::FoodNames::Cube),
                                            Platform::TemplateLibrary::Find(Content::FoodNames::Gem)}));
  }

  // Replaces the whole list of local settings, so nothing from an earlier call remains. A level
  // that is already running keeps the counts it started with.
  void SetCounts(int initial, int max) {
    settings->_localProperties.clear();
    LocalSettingsData a, b;
    a.Id = RuntimeConsts::SettingsConst::LevelInitialFoodCount;
    a.SettingType = SettingType::Int;
    a.IntValue = initial;
    b.Id = RuntimeConsts::SettingsConst::LevelMaxFoodCount;
    b.SettingType = SettingType::Int;
    b.IntValue = max;
    settings->_localProperties = {a, b};
    settings->PushLocalDefaults();
  }

  // Passes the level by address, so it must outlive its use by the spawner. No food exists yet on
  // return: callers run frames first.
  void Generate(const Data::Levels::LevelData& l) {
    Hub::GenerateLevel.Fire(&l);
    Hub::PostLevelGen.Fire();
  }

  // What the pool of the named template holds, handed out or not.
  static int PoolTotal(const std::string& name) {
    return Pooling::PoolingExt::GenericPooler()->GetTotalObjectCount(Platform::TemplateLibrary::Find(name));
  }

  // Returns a copy, so a test can consume items while looping although eating removes them from
  // the spawner's own list.
  std::vector<Food*> Spawned() const {
    std::vector<Food*> out;
    spawner->SpawnedEntities.ForEach([&](Food* f) { out.push_back(f); });
    return out;
  }

  std::shared_ptr<RuntimeSettings::RemoteAdapter::GameSettings> settings;
  Spawners::CellSpawner* cells = nullptr;
  Spawners::FoodSpawner* spawner = nullptr;
  Data::Levels::LevelData level;
};

TEST_F(FoodSpawnerTest, TheInitialFillComesAFrameLaterAndStopsWhenTheCellsRunOut) {
  Generate(level);
  EXPECT_TRUE(spawner->SpawnedEntities.empty());
  Frames(1);
  Frames(1);
  EXPECT_EQ(spawner->SpawnedEntities.size(), 25u);  // 50 asked, 25 cells
  EXPECT_TRUE(cells->IsFull());
  for (Food* f : Spawned()) EXPECT_EQ(f->Position().y, 0.f);
  Hub::GameStarted.Fire();
  Seconds(3.f);
  EXPECT_EQ(spawner->SpawnedEntities.size(), 25u);  // nowhere to put more
}

TEST_F(FoodSpawnerTest, EatenFoodComesBackOneItemPerDelayFromThePausedCountdown) {
  SetCounts(10, 10);
  Generate(level);
  Frames(2);
  ASSERT_EQ(spawner->SpawnedEntities.size(), 10u);
  Hub::GameStarted.Fire();
  Seconds(2.5f);  // at the maximum the countdown does not run
  // The level is full at 10 of 10, so the delay still has its starting value after 2.5 seconds.
  EXPECT_FLOAT_EQ(spawner->NextSpawnDelay, 1.f);
  auto eaten = Spawned();
  for (int i = 0; i < 3; ++i) eaten[static_cast<std::size_t>(i)]->Consume();
  EXPECT_EQ(spawner->SpawnedEntities.size(), 7u);
  EXPECT_EQ(cells->FreeCells().size(), 25u - 7u);
  // The checks sit about 0.1 s to either side of each whole second, so frame length does not
  // matter: at 0.9 s nothing, at 1.1 one item, at 1.9 still one, at 2.1 two, at 3.1 all three.
  // Three eaten items do not return together.
  Seconds(0.9f);
  EXPECT_EQ(spawner->SpawnedEntities.size(), 7u);
  Seconds(0.2f);
  EXPECT_EQ(spawner->SpawnedEntities.size(), 8u);
  Seconds(0.8f);
  EXPECT_EQ(spawner->SpawnedEntities.size(), 8u);
  Seconds(0.2f);
  EXPECT_EQ(spawner->SpawnedEntities.size(), 9u);
  Seconds(1.f);
  EXPECT_EQ(spawner->SpawnedEntities.size(), 10u);
  Seconds(3.f);
  EXPECT_EQ(spawner->SpawnedEntities.size(), 10u);
}

TEST_F(FoodSpawnerTest, TheCountdownResumesWhereItStoppedAtTheMaximum) {
  SetCounts(3, 5);
  Generate(level);
  Frames(2);
  Hub::GameStarted.Fire();
  Seconds(0.4f);
  // Two more arrive from elsewhere: the count reaches the maximum mid-countdown.
  Data::FoodSpawnData request;
  request.Position = {1.f, 0.f, 1.f};
  request.FoodCount = 2;
  Hub::SpawnFoodRequest.Fire(request);
  ASSERT_EQ(spawner->SpawnedEntities.size(), 5u);
  Frames(1);
  const float left = spawner->NextSpawnDelay;
  // 0.4 of the 1 second has run; the tolerance allows for whole frames.
  EXPECT_NEAR(left, 0.6f, 0.02f);
  Seconds(2.f);
  EXPECT_FLOAT_EQ(spawner->NextSpawnDelay, left);  // paused
  Spawned()[0]->Consume();
  // Stops 0.1 s short of the remaining time, and the next step goes 0.1 s past it. A countdown
  // that restarted at 1 second would not have spawned by then.
  Seconds(left - 0.1f);
  EXPECT_EQ(spawner->SpawnedEntities.size(), 4u);
  Seconds(0.2f);
  EXPECT_EQ(spawner->SpawnedEntities.size(), 5u);
}

TEST_F(FoodSpawnerTest, FoodEatenBeforeTheMatchKeepsItsCellUntilCleanup) {
  SetCounts(6, 10);
  Generate(level);
  Frames(2);
  auto items = Spawned();
  // GameStarted has not been fired, so the eaten item stays in the list and holds its cell until
  // Cleanup takes it back with the others.
  items[0]->Consume();
  EXPECT_EQ(spawner->SpawnedEntities.size(), 6u);
  EXPECT_EQ(cells->BusyCells().size(), 6u);
  auto* pool =
      Pooling::PoolingExt::GenericPooler()->FindPool(Platform::TemplateLibrary::Find(Content::FoodNames::Cube));
  Hub::Cleanup.Fire();
  EXPECT_TRUE(spawner->SpawnedEntities.empty());
  EXPECT_TRUE(cells->BusyCells().empty());
  EXPECT_EQ(cells->FreeCells().size(), 25u);
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->InUseElementsCount(), 0);
  // The pointers can still be read after Cleanup because food goes back to its pool instead of
  // being destroyed.
  for (Food* f : items) EXPECT_FALSE(f->IsCommissioned());
}

TEST_F(FoodSpawnerTest, DashersLeavingAreNotFood) {
  SetCounts(6, 10);
  Generate(level);
  Frames(2);
  Hub::GameStarted.Fire();
  OtherFood dasher;
  // Any live transform will do; the spawner's own is at hand.
  dasher.t = &spawner->transform();
  // The signal carries dashers as well as food, so the spawner must not drop an entity or free a
  // cell for something it did not spawn.
  Hub::FoodRemoved.Fire(&dasher);
  EXPECT_EQ(spawner->SpawnedEntities.size(), 6u);
  EXPECT_EQ(cells->BusyCells().size(), 6u);
}

TEST_F(FoodSpawnerTest, ALevelWithoutFoodKindsSpawnsNothingAndSaysSoOncePerLevel) {
  Data::Levels::LevelData bare;
  bare.SetId("bare");
  // Starts capturing before the level is generated, so the first warning is counted too.
  Platform::LogCapture log;
  Generate(bare);
  Frames(2);
  Hub::GameStarted.Fire();
  Seconds(2.f);
  EXPECT_TRUE(spawner->SpawnedEntities.empty());
  // Still one warning after two seconds of play: the missing food is not reported again at every
  // spawn delay.
  EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "Level bare lists no food templates"), 1);
  Hub::Cleanup.Fire();
  Generate(bare);
  EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "Level bare lists no food templates"), 2);
}

TEST_F(FoodSpawnerTest, TheSettingsAreReadAgainForEveryLevel) {
  SetCounts(3, 5);
  Generate(level);
  Frames(2);
  EXPECT_EQ(spawner->SpawnedEntities.size(), 3u);
  Hub::Cleanup.Fire();
  SetCounts(7, 8);
  Generate(level);
  Frames(2);
  EXPECT_EQ(spawner->SpawnedEntities.size(), 7u);
  EXPECT_EQ(spawner->MaxEntityCount, 8);
}

// Food of one kind may fill the level alone, so each kind's pool (and its
// copies' pool) must hold as much as the level can ever carry before the first
// fill: then no eating and refilling in a match makes a pool grow.
TEST_F(FoodSpawnerTest, PoolsHoldTheMostFoodOfEachKindTheLevelCanCarryBeforeItIsFilled) {
  const std::string cube = Content::FoodNames::Cube, gem = Content::FoodNames::Gem;
  // The expected total is the larger of the two counts, capped by the 25 cells: 10/20 gives 20,
  // 22/12 gives 22, and 50/60 gives 25.
  struct Case {
    int initial, max, most;
  } cases[] = {
      // Each case needs more than the one before, as the pools only grow.
      {10, 20, 20},  // the top-up's maximum
      {22, 12, 22},  // an initial fill above the maximum
      {50, 60, 25},  // the cells
  };
  for (const Case& c : cases) {
    SetCounts(c.initial, c.max);
    Generate(level);
    Frames(2);
    EXPECT_EQ(PoolTotal(cube), c.most) << c.initial << "/" << c.max;
    EXPECT_EQ(PoolTotal(gem), c.most) << c.initial << "/" << c.max;
    // Each food item needs three copies, so a stock of 20 items needs 60 of them.
    EXPECT_EQ(PoolTotal(cube + "/Fake"), 3 * c.most) << c.initial << "/" << c.max;
    EXPECT_EQ(PoolTotal(gem + "/Fake"), 3 * c.most) << c.initial << "/" << c.max;
    Hub::Cleanup.Fire();
    // Pools are never trimmed back for a level that needs less.
    SetCounts(1, 2);
    Generate(level);
    Frames(2);
    EXPECT_EQ(PoolTotal(cube), c.most) << c.initial << "/" << c.max;
    Hub::Cleanup.Fire();
  }
}

TEST_F(FoodSpawnerTest, AMatchOfEatingAndRefillingNeverGrowsTheStockedPools) {
  const std::string cube = Content::FoodNames::Cube, gem = Content::FoodNames::Gem;
  SetCounts(10, 20);
  Generate(level);
  Frames(2);
  Hub::GameStarted.Fire();
  for (int round = 0; round < 30; ++round) {
    // Eats everything on the field; the 1.1 seconds after it bring about one new item, so items
    // keep going through the pools for 30 rounds.
    for (Food* f : Spawned()) f->Consume();
    Seconds(1.1f);
  }
  EXPECT_EQ(PoolTotal(cube), 20);
  EXPECT_EQ(PoolTotal(gem), 20);
  EXPECT_EQ(PoolTotal(cube + "/Fake"), 60);
  EXPECT_EQ(PoolTotal(gem + "/Fake"), 60);
}

TEST_F(FoodSpawnerTest, ARequestAtAPointSpawnsThereWithoutACell) {
  Generate(level);
  Frames(2);
  Hub::Cleanup.Fire();
  Data::FoodSpawnData request;
  request.Position = {30.f, 0.f, 30.f};
  request.FoodCount = 4;
  // PostLevelGen is left out and no frame is run, so the four requested items are the only ones to
  // count.
  Hub::GenerateLevel.Fire(&level);
  Hub::SpawnFoodRequest.Fire(request);
  EXPECT_EQ(spawner->SpawnedEntities.size(), 4u);
  EXPECT_TRUE(cells->BusyCells().empty());
  for (Food* f : Spawned()) EXPECT_TRUE(Platform::VectorEquals(f->Position(), request.Position));
}

}  // namespace
