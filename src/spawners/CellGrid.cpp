/*
 * Computes cell centres and drops those too close to an obstacle, working only on the caller's
 * list, so both steps need the same cell size.
 */
#include "spawners/CellGrid.h"

#include <algorithm>
#include <cmath>

namespace Spawners {

void CellGrid::Build(const Platform::Vector3& center, float placeRadius, float cellSize, std::vector<Cell>& out) {
  // Negated comparisons also refuse NaN; a refused size adds no cells.
  if (!(cellSize > 0.f) || !(placeRadius > 0.f) || !std::isfinite(placeRadius) || !std::isfinite(cellSize)) return;
  const float r2 = 2.f * placeRadius;
  const int n = static_cast<int>(r2 / cellSize);
  const float leftover = r2 - static_cast<float>(n) * cellSize;
  // For R = 10 and s = 3: n = 6, leftover = 2 and offset = 2.5, so x runs from center.x - 7.5 to
  // center.x + 7.5.
  const float offset = leftover / 2.f + cellSize / 2.f;
  // Counted rather than stepped by s, so float drift never adds a column.
  for (int i = 0; i < n; ++i) {
    const float x = center.x - placeRadius + offset + static_cast<float>(i) * cellSize;
    for (int j = 0; j < n; ++j) {
      const float z = center.z + placeRadius - offset - static_cast<float>(j) * cellSize;
      out.push_back(Cell{{x, 0.f, z}, nullptr});
    }
  }
}

int CellGrid::CullUnder(const Platform::Bounds& obstacle, float cellSize, std::vector<Cell>& cells) {
  Platform::Bounds grown = obstacle;
  // Catches cells whose centre is clear of the box but whose square reaches into it. Height counts
  // too: a box more than s/2 above or below 0 removes nothing.
  grown.extents += Platform::Vector3(cellSize * 0.5f);
  const auto before = cells.size();
  cells.erase(std::remove_if(cells.begin(), cells.end(), [&](const Cell& c) { return grown.Contains(c.Position); }),
              cells.end());
  return static_cast<int>(before - cells.size());
}

}  // namespace Spawners
