#pragma once
#include <vector>

#include "platform/core/Bounds.h"
#include "spawners/Cell.h"

namespace Spawners {

// The arithmetic of the food grid, apart from the physics query.
class CellGrid {
 public:
  // Appends the n x n cells (n = trunc(2R / s)) of a square of half edge R
  // around the centre, the leftover split evenly on both sides: columns by
  // x ascending, within a column z descending, all at height 0.
  static void Build(const Platform::Vector3& center, float placeRadius, float cellSize, std::vector<Cell>& out);
  // Removes, keeping the order, every cell inside the obstacle's box grown
  // by s (s/2 each side) on every axis, boundary included. Returns how many.
  static int CullUnder(const Platform::Bounds& obstacle, float cellSize, std::vector<Cell>& cells);
};

}  // namespace Spawners
