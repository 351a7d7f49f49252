/*
 * Checks the grid arithmetic on plain vectors and boxes, without an engine. Build fills a vector
 * with cell centres on the ground, and CullUnder then removes the cells below one obstacle box and
 * returns how many it removed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "spawners/CellGrid.h"

namespace {

using Platform::Bounds;
using Platform::Vector3;
using Spawners::Cell;
using Spawners::CellGrid;

// The side is 20 / 3 = 6.67, cut to 6 cells. They take up 18 units, which leaves a margin of 1 at
// each edge, so the first centre lies 1 + 1.5 = 2.5 inside the border.
TEST(CellGridTest, RadiusTenCellThreeGivesSixBySixCentredOnTheLevel) {
  std::vector<Cell> cells;
  const Vector3 c{4.f, 7.f, -2.f};  // the centre's height does not lift the cells
  CellGrid::Build(c, 10.f, 3.f, cells);
  ASSERT_EQ(cells.size(), 36u);
  EXPECT_FLOAT_EQ(cells[0].Position.x, c.x - 10.f + 2.5f);
  EXPECT_FLOAT_EQ(cells[0].Position.z, c.z + 10.f - 2.5f);
  // Within a column z falls; columns follow by x.
  EXPECT_FLOAT_EQ(cells[1].Position.x, cells[0].Position.x);
  EXPECT_FLOAT_EQ(cells[1].Position.z, cells[0].Position.z - 3.f);
  EXPECT_FLOAT_EQ(cells[6].Position.x, cells[0].Position.x + 3.f);
  EXPECT_FLOAT_EQ(cells[6].Position.z, cells[0].Position.z);
  EXPECT_FLOAT_EQ(cells[35].Position.x, c.x + 10.f - 2.5f);
  EXPECT_FLOAT_EQ(cells[35].Position.z, c.z - 10.f + 2.5f);
  for (const Cell& cell : cells) {
    EXPECT_EQ(cell.Position.y, 0.f);
    EXPECT_EQ(cell.PlacedObject, nullptr);
  }
}

TEST(CellGridTest, CountsFollowTheTruncatedRatio) {
  struct Case {
    float r, s;
    std::size_t perSide;
  };
  // For example 20 / 7 gives 2 and 2 / 3 gives 0, an empty grid. The last case, 0.6 / 0.2, must
  // reach 3 although floats hold neither number exactly.
  for (const Case& k :
       {Case{10.f, 2.f, 10}, Case{10.f, 7.f, 2}, Case{1.f, 3.f, 0}, Case{40.f, 2.5f, 32}, Case{0.3f, 0.2f, 3}}) {
    std::vector<Cell> cells;
    CellGrid::Build({0.f, 0.f, 0.f}, k.r, k.s, cells);
    EXPECT_EQ(cells.size(), k.perSide * k.perSide) << "R " << k.r << " s " << k.s;
  }
  std::vector<Cell> none;
  // A zero cell size yields no cells instead of a division by zero.
  CellGrid::Build({0.f, 0.f, 0.f}, 10.f, 0.f, none);
  EXPECT_TRUE(none.empty());
}

TEST(CellGridTest, AnObstacleDiscardsTheCellsItsGrownBoxCoversBoundaryIncluded) {
  std::vector<Cell> cells;
  CellGrid::Build({0.f, 0.f, 0.f}, 10.f, 3.f, cells);  // columns at -7.5, -4.5 ... 7.5
  // A 1 x 2 x 1 box at x = 0: grown by 1.5 per side it spans x -2 .. 2, so
  // it covers the columns -1.5 and 1.5; in z (-1.5 .. 4.5 after growth) the
  // rows 1.5, 4.5 (boundary) and -1.5 (boundary).
  Bounds box({0.f, 1.f, 1.5f}, {1.f, 2.f, 3.f});
  // Two columns times three rows make 6, which leaves 30 of the 36 cells.
  EXPECT_EQ(CellGrid::CullUnder(box, 3.f, cells), 6);
  for (const Cell& cell : cells) {
    // Comparing floats exactly works here because these centres are multiples of a half, which
    // floats represent exactly.
    const bool under = (cell.Position.x == -1.5f || cell.Position.x == 1.5f) &&
                       (cell.Position.z == -1.5f || cell.Position.z == 1.5f || cell.Position.z == 4.5f);
    EXPECT_FALSE(under) << cell.Position.x << ", " << cell.Position.z;
  }
  EXPECT_EQ(cells.size(), 30u);
}

TEST(CellGridTest, AnObstacleAboveHalfACellOverTheGroundDiscardsNothing) {
  struct Case {
    float bottom;
    int culled;
  };
  // The box is grown by 1.5 downwards as well, so a bottom at 1.5 just touches the ground and
  // still culls, while 1.51 misses it. The box at -3 has its top at -1, which growth lifts to 0.5,
  // so it culls too. Sideways it reaches 2.5 and covers the centres at -1.5 and 1.5, 2 x 2 = 4
  // cells.
  for (const Case& k : {Case{1.51f, 0}, Case{1.5f, 4}, Case{0.f, 4}, Case{-3.f, 4}}) {
    std::vector<Cell> cells;
    CellGrid::Build({0.f, 0.f, 0.f}, 10.f, 3.f, cells);
    Bounds box;
    box.SetMinMax({-1.f, k.bottom, -1.f}, {1.f, k.bottom + 2.f, 1.f});
    EXPECT_EQ(CellGrid::CullUnder(box, 3.f, cells), k.culled) << "bottom " << k.bottom;
  }
}

}  // namespace
