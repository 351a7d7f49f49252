/*
 * Runs the game's real assets through the level code. One test loads the data and checks that it
 * is complete, free of log messages and varied enough. The other assembles the spawners and loads
 * each level in turn, compares its cells, food, edge copies and spawn areas with the geometry,
 * then unloads it and expects empty pools. Levels follow one another in the same engine, so
 * whatever one leaves behind shows up in the checks of the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "closed_space/FakeObject.h"
#include "closed_space/Layers.h"
#include "closed_space/RealObject.h"
#include "content/DasherTemplates.h"
#include "content/GameData.h"
#include "food/Food.h"
#include "framework/pooling/GenericPool.h"
#include "framework/pooling/GenericPooler.h"
#include "framework/signals/Hub.h"
#include "levels/CollisionSystem.h"
#include "levels/LevelCenter.h"
#include "levels/LevelData.h"
#include "levels/LevelElement.h"
#include "levels/LevelList.h"
#include "levels/LevelObject.h"
#include "levels/LevelSpawner.h"
#include "looks/ThemeData.h"
#include "looks/ThemeList.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/log/LogCapture.h"
#include "platform/nav/PathFinder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"
#include "profile/PlayerProfile.h"
#include "settings/GameSettings.h"
#include "settings/Settings.h"
#include "settings/SettingsConst.h"
#include "settings/SettingsManager.h"
#include "spawners/CellSpawner.h"
#include "spawners/FoodSpawner.h"
#include "support/EngineFixture.h"

namespace {

using Platform::LogCapture;
using Platform::LogLevel;

std::string Asset(const char* relative) { return std::string(DASHERS_SOURCE_DIR) + "/assets/" + relative; }

using ShippedDataTest = TestSupport::EngineFixture;

TEST_F(ShippedDataTest, TheAssetsLoadWithoutAWordAndHoldEnoughContent) {
  LogCapture log;
  auto data = Content::LoadGameData();
  // Every captured entry is a failure whatever its level, and its text is printed so the faulty
  // asset can be found.
  for (const auto& e : log.Entries()) ADD_FAILURE() << e.text;
  ASSERT_GE(data->levels->Count(), 10);
  std::set<std::string> ids;
  for (const auto* level : data->levels->Levels()) {
    ids.insert(level->LevelId());
    EXPECT_FALSE(level->Graph().empty()) << level->LevelId();
    EXPECT_FALSE(level->FoodTemplates().empty()) << level->LevelId();
    EXPECT_GT(level->ElementRecords().size(), 10u) << level->LevelId();
  }
  // A set drops duplicates, so equal sizes mean that no two levels share an id.
  EXPECT_EQ(ids.size(), static_cast<std::size_t>(data->levels->Count()));

  // Themes that differ at a glance: sky, ground, background and label.
  ASSERT_GE(data->themes->Themes().size(), 4u);
  std::set<const Platform::Template*> backgrounds;
  const auto& themes = data->themes->Themes();
  // Measures the distance between two colours by red, green and blue, leaving alpha out. A change
  // of 0.2 in one channel is too small, while 0.2 in two channels gives about 0.28 and passes.
  auto far = [](const Platform::Color& a, const Platform::Color& b) { return glm::length(glm::vec3(a - b)) > 0.25f; };
  for (std::size_t i = 0; i < themes.size(); ++i) {
    ASSERT_NE(themes[i]->BackgroundTemplate(), nullptr) << themes[i]->Id();
    backgrounds.insert(themes[i]->BackgroundTemplate());
    // Starting at i + 1 takes each pair once and never compares a theme with itself. Four themes
    // give six pairs.
    for (std::size_t j = i + 1; j < themes.size(); ++j) {
      const std::string pair = themes[i]->Id() + " / " + themes[j]->Id();
      EXPECT_TRUE(far(themes[i]->Skybox()->GetColor("_TopColor"), themes[j]->Skybox()->GetColor("_TopColor"))) << pair;
      EXPECT_TRUE(far(themes[i]->GroundMaterial()->color(), themes[j]->GroundMaterial()->color())) << pair;
      EXPECT_TRUE(far(themes[i]->LevelTextColor(), themes[j]->LevelTextColor()) ||
                  far(themes[i]->LevelTextMaterial()->color(), themes[j]->LevelTextMaterial()->color()))
          << pair;
    }
  }
  EXPECT_EQ(backgrounds.size(), themes.size());
}

// The level side of the game scene: pools, masks, settings, the food
// spawner on its cell grid and the level spawner over the shipped data.
class ShippedLevelsTest : public TestSupport::EngineFixture {
 protected:
  // Order matters here. The masks, settings and pooler are filled in and activated first, because
  // the spawners rely on them once they wake. The spawners are then wired while inactive and
  // switched on together, so none of them starts with a missing link. The level itself loads
  // later, on the first frame.
  ShippedLevelsTest() {
    Content::RegisterDasherTemplates(Asset("dashers/dasher.json"));
    ClosedSpace::Layers::ApplyCollisionMatrix();
    auto& systems = Make("Systems");
    systems.SetActive(false);
    auto& masks = systems.AddComponent<MaskUtil::CollisionSystem>();
    masks.DasherOnly = ClosedSpace::Layers::DasherOnly;
    masks.Consumable = ClosedSpace::Layers::Consumable;
    masks.RealZones = ClosedSpace::Layers::RealZones;
    masks.DasherSpawnTestMask = ClosedSpace::Layers::DasherSpawnTestMask;
    masks.Obstacles = ClosedSpace::Layers::Obstacles;
    masks.Teleporters = ClosedSpace::Layers::Teleporters;
    auto settings = std::make_shared<RuntimeSettings::RemoteAdapter::GameSettings>();
    settings->LoadLocalProperties(Asset("settings/GameSettings.json"));
    systems.AddComponent<RuntimeSettings::SettingsManager>().GameSettings = settings;
    pooler = &systems.AddComponent<Pooling::GenericPooler>();
    systems.SetActive(true);

    data = Content::LoadGameData();

    auto& spawners = Make("Spawners");
    spawners.SetActive(false);
    cells = &spawners.AddComponent<Spawners::CellSpawner>();
    // The obstacle check in the test grows boxes by half of this size, 1.25.
    cells->_cellSize = 2.5f;
    cells->_fitToLevel = true;
    food = &spawners.AddComponent<Spawners::FoodSpawner>();
    food->_cellSpawner = cells;
    levels = &spawners.AddComponent<Levels::LevelSpawner>();
    levels->_root = &Make("Level Root").transform();
    levels->_levelList = data->levels.get();
    levels->_themeList = data->themes.get();
    spawners.SetActive(true);

    // Stands in for the bots' graph loader.
    subs.push_back(Data::Hub::GenerateLevel.Subscribe(
        [this](const Data::Levels::LevelData* level) { graphs = Platform::PathFinder::AddGraphs(level->Graph()); }));
    subs.push_back(
        Data::Hub::DasherSpawnBoundsAdded.Subscribe([this](const Platform::Bounds& b) { spawnAreas.push_back(b); }));
    // Forgets what belonged to the level being cleared. Without the removal, graphs would pile up
    // in the path finder from level to level, and the graph counts checked in the test would not
    // match.
    subs.push_back(Data::Hub::Cleanup.Subscribe([this] {
      spawnAreas.clear();
      for (auto g : graphs) Platform::PathFinder::RemoveGraph(g);
      graphs.clear();
    }));
  }

  // Adds up the objects handed out by all the pools, so a single food item or edge copy left
  // behind is enough to make the sum non-zero.
  int InUseEverywhere() const {
    int n = 0;
    for (const auto& pool : pooler->Pools()) n += pool->InUseElementsCount();
    return n;
  }

  Pooling::GenericPooler* pooler = nullptr;
  std::unique_ptr<Content::GameData> data;
  Spawners::CellSpawner* cells = nullptr;
  Spawners::FoodSpawner* food = nullptr;
  Levels::LevelSpawner* levels = nullptr;
  std::vector<Platform::GraphHandle> graphs;
  std::vector<Platform::Bounds> spawnAreas;
  std::vector<Platform::Subscription> subs;
};

TEST_F(ShippedLevelsTest, EveryLevelBuildsCleanlyFillsWithFoodAndGoesBackToThePools) {
  const int initial =
      RuntimeSettings::Settings::GameSettings()->GetInt(RuntimeConsts::SettingsConst::LevelInitialFoodCount);
  // With an initial count of zero, the food checks below would pass without a single item being
  // spawned.
  ASSERT_GT(initial, 0);
  const int count = data->levels->Count();
  ASSERT_GE(count, 10);
  for (int i = 0; i < count; ++i) {
    const auto& level = data->levels->Get(i);
    SCOPED_TRACE(level.LevelId());
    Profile::PlayerProfile::SetCurrentLevelIndex(i);
    // A fresh capture for each level ties a message to the level named in the trace.
    LogCapture log;
    if (i == 0)
      Frames(1);  // the spawner's first frame loads the current level
    else
      Data::Hub::LoadCurrentLevel.Fire();
    Frames(2);  // the food comes one frame after the level
    for (const auto& e : log.Entries()) ADD_FAILURE() << e.text;
    ASSERT_EQ(levels->CurrentLevelData(), &level);
    EXPECT_FALSE(graphs.empty());
    // The path finder may hold only this level's graphs, so a larger count would mean that an
    // earlier level's graphs were not removed.
    EXPECT_EQ(Platform::PathFinder::GraphCount(), static_cast<int>(graphs.size()));

    // No cell under an obstacle of the level (its box grown by half a cell).
    std::vector<Platform::Bounds> obstacles;
    levels->CurrentLevelObject()->SpawnedLevelElements().ForEach([&](Levels::LevelElement* e) {
      // Obstacle is a single layer number to compare with, whereas Obstacles, used in the overlap
      // query further down, is a mask.
      if (e->gameObject().layer() != ClosedSpace::Layers::Obstacle) return;
      if (auto* c = e->GetComponent<Platform::Collider>()) obstacles.push_back(c->bounds());
    });
    EXPECT_GT(obstacles.size(), 5u);
    std::size_t cellCount = 0;
    // A cell moves from the free list to the busy one when food takes it, so both lists are needed
    // to see the whole grid.
    for (const auto* list : {&cells->FreeCells(), &cells->BusyCells()}) {
      for (const auto& cell : *list) {
        ++cellCount;
        // The box is taken by value, as it is enlarged for the check. With a reference it would
        // grow again for each cell. Extents are half sizes, so an obstacle reaching 1 unit from
        // its centre keeps cell centres out to 2.25.
        for (Platform::Bounds b : obstacles) {
          b.extents += Platform::Vector3(cells->_cellSize * 0.5f);
          EXPECT_FALSE(b.Contains(cell.Position)) << cell.Position.x << ", " << cell.Position.z;
        }
      }
    }
    EXPECT_GT(cellCount, 300u);
    // A cell holds one food item, so a small level with fewer cells than the configured count
    // fills up and stops there.
    const std::size_t expected = std::min<std::size_t>(static_cast<std::size_t>(initial), cellCount);
    EXPECT_EQ(food->SpawnedEntities.size(), expected);
    EXPECT_EQ(cells->BusyCells().size(), expected);

    // Obstacles near an edge show their three copies across it, a level's
    // width away on one axis or both.
    const float size = Levels::LevelCenter::LevelSize();
    // The first record's template name carries the level size from its seventh character on: six
    // letters followed by 64 give 64. The centre record therefore has to come first in a level,
    // and std::stoi throws if no number follows.
    EXPECT_FLOAT_EQ(size, static_cast<float>(std::stoi(
                              levels->CurrentLevelObject()->LevelElementRecords().front().Template->name().substr(6))));
    levels->CurrentLevelObject()->SpawnedLevelElements().ForEach([&](Levels::LevelElement* e) {
      auto* real = e->GetComponent<ClosedSpace::RealObject>();
      if (!real) return;
      EXPECT_NE(real->HandlingZone(), nullptr);
      ASSERT_EQ(real->Fakes().size(), 3u);
      for (auto* fake : real->Fakes()) {
        const Platform::Vector3 d = fake->Position() - real->Position();
        // On each axis a copy is either level with the obstacle or one level width away. With a
        // size of 60, an obstacle at x = 28 has its copy at x = -32, a difference of -60; the sign
        // depends on the edge, so it is dropped.
        for (float axis : {d.x, d.z}) EXPECT_TRUE(std::abs(axis) < 1e-3f || std::abs(std::abs(axis) - size) < 1e-3f);
        EXPECT_TRUE(Platform::VectorEquals(fake->transform().localScale(), real->Scale()));
      }
    });
    // Spawn areas for the dashers, clear of obstacles.
    EXPECT_GE(spawnAreas.size(), 4u);
    for (const Platform::Bounds& area : spawnAreas) {
      std::array<Platform::Collider*, 4> hits{};
      // The query takes half sizes, which is what extents holds, and returns the number of
      // colliders found. The array only needs room for a few, since a single hit already fails the
      // check.
      EXPECT_EQ(Platform::Physics::OverlapBoxNonAlloc(area.center, area.extents, hits, Platform::Identity(),
                                                      ClosedSpace::Layers::Obstacles),
                0);
      // The arena is centred on the origin, so its edges lie at half its size: for 64, an area has
      // to end before x = 32 and begin after z = -32.
      EXPECT_LT(std::abs(area.max().x), size * 0.5f);
      EXPECT_LT(std::abs(area.min().z), size * 0.5f);
    }

    // Tearing it down hands every element, food item and copy back.
    levels->UnloadLevel();
    EXPECT_EQ(InUseEverywhere(), 0);
    EXPECT_TRUE(food->SpawnedEntities.empty());
    // The graphs are removed by the fixture's Cleanup handler, so a count of zero also shows that
    // unloading sends that signal.
    EXPECT_EQ(Platform::PathFinder::GraphCount(), 0);
  }
}

}  // namespace
