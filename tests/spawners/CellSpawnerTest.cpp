/*
 * Checks CellSpawner inside a running engine: CreateCells builds the grid and drops the cells
 * under physics boxes, after which Place and Remove move cells between the free and the busy list.
 * The expected grids come from the same CellGrid functions or from counts worked out by hand. The
 * Cleanup signal empties the busy list, and a spawner fitted to the level also drops its grid, so
 * CreateCells has to run again for the next level.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/signals/Hub.h"
#include "levels/LevelCenter.h"
#include "levels/Masks.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "spawners/CellGrid.h"
#include "spawners/CellSpawner.h"
#include "support/EngineFixture.h"

namespace {

using Platform::Vector3;
using Spawners::Cell;
using Spawners::CellSpawner;

constexpr int kObstacleLayer = 14;

class CellSpawnerTest : public TestSupport::EngineFixture {
 protected:
  // The mask is static and shared, so it is set before a test creates its spawner. It holds a
  // single layer, which lets a box on another layer serve as the counterexample.
  CellSpawnerTest() { MaskUtil::Masks::Obstacles = 1 << kObstacleLayer; }

  // The object stays inactive while the component is added and its fields are set, so that its
  // Awake runs with the final values.
  CellSpawner& Spawner(float radius, float cell) {
    auto& go = Make("Cells");
    go.SetActive(false);
    auto& s = go.AddComponent<CellSpawner>();
    s._placeRadius = radius;
    s._cellSize = cell;
    go.SetActive(true);
    return s;
  }

  Platform::BoxCollider& Box(const Vector3& center, const Vector3& size, int layer = kObstacleLayer) {
    auto& go = Make("Obstacle");
    go.SetLayer(layer);
    go.transform().SetPosition(center);
    auto& box = go.AddComponent<Platform::BoxCollider>();
    box.SetSize(size);
    return box;
  }

  // Repeats the growth of half a cell per side in the test itself, to tell whether a box would
  // cover a cell if it were taken into account.
  static bool Inside(const Cell& c, const Platform::Bounds& b, float s) {
    Platform::Bounds grown = b;
    grown.extents += Vector3(s * 0.5f);
    return grown.Contains(c.Position);
  }
};

TEST_F(CellSpawnerTest, CellsUnderObstaclesOnTheObstacleLayersAreLeftOut) {
  auto& wall = Box({0.f, 0.75f, 0.f}, {8.f, 1.5f, 1.f});
  auto& pillar = Box({-6.f, 1.f, 6.f}, {2.f, 2.f, 2.f});
  auto& other = Box({6.f, 0.5f, -6.f}, {2.f, 1.f, 2.f}, 3);  // not an obstacle layer
  auto& floating = Box({6.f, 3.f, 6.f}, {2.f, 2.f, 2.f});    // bottom at 2, above s/2
  auto& cells = Spawner(10.f, 2.f);
  cells.CreateCells();
  ASSERT_TRUE(cells.CellsCreated());
  std::vector<Cell> expected;
  Spawners::CellGrid::Build({0.f, 0.f, 0.f}, 10.f, 2.f, expected);
  const auto all = expected.size();
  // Only the wall and the pillar are culled from the expected list, so matching it proves that the
  // other two boxes had no influence.
  Spawners::CellGrid::CullUnder(wall.bounds(), 2.f, expected);
  Spawners::CellGrid::CullUnder(pillar.bounds(), 2.f, expected);
  // Guards against a comparison that would pass because nothing was culled at all.
  ASSERT_LT(expected.size(), all);
  // Fatal, since the loop below indexes both lists with the same i. It also requires the free
  // cells to keep the grid's order.
  ASSERT_EQ(cells.FreeCells().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_TRUE(Platform::VectorEquals(cells.FreeCells()[i].Position, expected[i].Position));
  // The ignored boxes stand over free cells.
  auto over = [&](const Platform::BoxCollider& box) {
    Platform::Bounds flat = box.bounds();
    // Brings the box down to the ground, where the cell centres are. At its real height the grown
    // floating box starts at y = 1 and would contain none of them.
    flat.center.y = 0.f;
    int n = 0;
    for (const Cell& c : cells.FreeCells()) n += Inside(c, flat, 2.f);
    return n;
  };
  EXPECT_GT(over(other), 0);
  EXPECT_GT(over(floating), 0);
}

// The grid has 20 x 20 = 400 cells. Each small box grows to 1.1 on either side, less than the
// spacing of 2, so it covers just the cell it stands on. The number of missing cells therefore
// equals the number of obstacles considered, whichever of the 130 those are.
TEST_F(CellSpawnerTest, OnlyTheFirst128ObstaclesFoundDiscardCells) {
  std::vector<Cell> grid;
  Spawners::CellGrid::Build({0.f, 0.f, 0.f}, 20.f, 2.f, grid);
  for (int i = 0; i < 130; ++i)
    Box(grid[static_cast<std::size_t>(i)].Position + Vector3(0.f, 0.1f, 0.f), Vector3(0.2f));
  auto& cells = Spawner(20.f, 2.f);
  cells.CreateCells();
  EXPECT_EQ(cells.FreeCells().size(), grid.size() - CellSpawner::kBufferSize);
}

TEST_F(CellSpawnerTest, PlacingTakesARandomFreeCellAndRemovingGivesItBack) {
  auto& cells = Spawner(3.f, 2.f);  // 3 x 3 = 9 cells
  cells.CreateCells();
  ASSERT_EQ(cells.FreeCells().size(), 9u);
  std::vector<Platform::GameObject*> items;
  for (int i = 0; i < 9; ++i) {
    auto& item = Make("Food");
    cells.Place(item.transform());
    items.push_back(&item);
    // The cell taken last is at the end of the busy list.
    const Cell& taken = cells.BusyCells().back();
    EXPECT_EQ(taken.PlacedObject, &item);
    EXPECT_TRUE(Platform::VectorEquals(item.transform().position(), taken.Position));
  }
  EXPECT_TRUE(cells.IsFull());
  auto& extra = Make("Extra");
  // Far outside the grid, so that an unwanted placement would show in the position.
  extra.transform().SetPosition({50.f, 0.f, 50.f});
  cells.Place(extra.transform());  // full: nothing happens
  EXPECT_TRUE(Platform::VectorEquals(extra.transform().position(), {50.f, 0.f, 50.f}));
  EXPECT_EQ(cells.BusyCells().size(), 9u);

  const Vector3 spot = items[4]->transform().position();
  // The cell is found through the object placed on it. Taking one from the middle checks that this
  // cell is freed and not the newest.
  cells.Remove(items[4]->transform());
  ASSERT_EQ(cells.FreeCells().size(), 1u);
  EXPECT_TRUE(Platform::VectorEquals(cells.FreeCells()[0].Position, spot));
  EXPECT_EQ(cells.FreeCells()[0].PlacedObject, nullptr);
  cells.Remove(items[4]->transform());  // not placed any more: nothing
  cells.Remove(extra.transform());
  EXPECT_EQ(cells.FreeCells().size(), 1u);
  EXPECT_EQ(cells.BusyCells().size(), 8u);
}

// The cell centres lie at -2, 0 and 2, and the wall grows to 1.5 on either side, so it takes the
// middle cell alone and 8 of 9 stay free.
TEST_F(CellSpawnerTest, CleanupFreesEveryCellAndKeepsTheGrid) {
  auto& wall = Box({0.f, 0.75f, 0.f}, {1.f, 1.5f, 1.f});
  auto& cells = Spawner(3.f, 2.f);
  cells.CreateCells();
  const auto free = cells.FreeCells().size();
  ASSERT_LT(free, 9u);
  for (int i = 0; i < 3; ++i) cells.Place(Make("Food").transform());
  Data::Hub::Cleanup.Fire();
  EXPECT_TRUE(cells.BusyCells().empty());
  EXPECT_EQ(cells.FreeCells().size(), free);
  for (const Cell& c : cells.FreeCells()) EXPECT_EQ(c.PlacedObject, nullptr);
  // Built once: a moved obstacle does not change it.
  wall.gameObject().SetActive(false);
  // The wall is gone by now, so a rebuilt grid would have 9 free cells.
  cells.CreateCells();
  EXPECT_EQ(cells.FreeCells().size(), free);
}

TEST_F(CellSpawnerTest, FittedToTheLevelTheGridFollowsEachLevelsSizeAndObstacles) {
  auto& center = Make("Centre");
  center.SetActive(false);
  auto& lc = center.AddComponent<Levels::LevelCenter>();
  lc._levelSize = 20.f;
  center.SetActive(true);
  auto& cells = Spawner(100.f, 2.f);
  // Setting these after the object was activated is early enough, because CreateCells is what
  // reads them.
  cells._fitToLevel = true;
  cells._levelMargin = 1.f;
  cells.CreateCells();
  // Half of the level size less the margin, 20 / 2 - 1 = 9, replaces the radius of 100 passed to
  // Spawner.
  EXPECT_FLOAT_EQ(cells.PlaceRadius(), 9.f);
  EXPECT_EQ(cells.FreeCells().size(), 81u);  // 9 per side over 18 units
  Data::Hub::Cleanup.Fire();
  // Unlike a fixed grid, a fitted one is discarded at cleanup, as the next level may differ in
  // size and obstacles.
  EXPECT_FALSE(cells.CellsCreated());
  lc._levelSize = 12.f;
  center.SetActive(false);
  center.SetActive(true);
  Box({0.f, 0.5f, 0.f}, {3.f, 1.f, 3.f});
  cells.CreateCells();
  // The radius is now 12 / 2 - 1 = 5, with centres at -4, -2, 0, 2 and 4. The box reaches 1.5 + 1
  // = 2.5, so it covers -2, 0 and 2 on both axes.
  EXPECT_EQ(cells.FreeCells().size(), 25u - 9u);  // 5 per side, the middle 3 x 3 under the box
}

}  // namespace
