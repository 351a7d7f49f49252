/*
 * Keeps the grid's cells in two lists, free and busy, and moves a cell between them as food is
 * placed and removed. CreateCells must run before Place, which leaves the item where it is when no
 * cell is free. Cleanup frees the busy cells and, with _fitToLevel, drops the grid so that the
 * next CreateCells builds a new one.
 */
#include "spawners/CellSpawner.h"

#include <span>

#include "framework/signals/Hub.h"
#include "levels/LevelCenter.h"
#include "levels/Masks.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "spawners/CellGrid.h"

namespace Spawners {

void CellSpawner::Awake() {
  gameObject().TieSubscription(::Data::Hub::Cleanup.Subscribe([this] { Cleanup(); }));
}

float CellSpawner::PlaceRadius() const {
  // A level of size 40 with a margin of 1 gives 19.
  return _fitToLevel ? ::Levels::LevelCenter::LevelSize() * 0.5f - _levelMargin : _placeRadius;
}

void CellSpawner::CreateCells() {
  // Rebuilding over a live grid would clear the busy list and lose track of which items hold
  // cells.
  if (_cellsCreated) return;
  const Platform::Vector3 center = ::Levels::LevelCenter::Pos();
  const float radius = PlaceRadius();
  _freeCells.clear();
  _busyCells.clear();
  CellGrid::Build(center, radius, _cellSize, _freeCells);
  // Busy cells cannot outnumber the cells built, so Place never has to grow this list.
  _busyCells.reserve(_freeCells.size());

  const int found = Platform::Physics::OverlapBoxNonAlloc(center, {radius, 1.f, radius}, std::span(_buffer),
                                                          Platform::Identity(), MaskUtil::Masks::Obstacles);
  for (int i = 0; i < found; ++i)
    CellGrid::CullUnder(_buffer[static_cast<std::size_t>(i)]->bounds(), _cellSize, _freeCells);
  // The colliders matter only for the culling, so no pointer to them is kept.
  _buffer.fill(nullptr);
  _cellsCreated = true;
}

void CellSpawner::Place(Platform::Transform& item) {
  if (_freeCells.empty()) return;
  const int index = Platform::Random::Range(0, static_cast<int>(_freeCells.size()));
  // Copied because the erase below would invalidate a reference into the list.
  Cell cell = _freeCells[static_cast<std::size_t>(index)];
  item.SetPosition(cell.Position);
  cell.PlacedObject = &item.gameObject();
  _freeCells.erase(_freeCells.begin() + index);
  _busyCells.push_back(cell);
}

void CellSpawner::Remove(Platform::Transform& item) {
  const Platform::GameObject* object = &item.gameObject();
  // Items are matched by game object address, and one that holds no cell is ignored. An item
  // placed twice holds two cells and gives back one per call.
  for (std::size_t i = 0; i < _busyCells.size(); ++i) {
    if (_busyCells[i].PlacedObject != object) continue;
    Cell cell = _busyCells[i];
    cell.PlacedObject = nullptr;
    _busyCells.erase(_busyCells.begin() + static_cast<std::ptrdiff_t>(i));
    _freeCells.push_back(cell);
    return;
  }
}

void CellSpawner::Cleanup() {
  for (Cell& cell : _busyCells) {
    // Only the link is cut; the placed object itself is not touched.
    cell.PlacedObject = nullptr;
    _freeCells.push_back(cell);
  }
  _busyCells.clear();
  if (_fitToLevel) {
    _freeCells.clear();
    _cellsCreated = false;
  }
}

}  // namespace Spawners
