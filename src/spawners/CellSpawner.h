#pragma once
#include <array>
#include <vector>

#include "platform/core/Behaviour.h"
#include "spawners/Cell.h"

namespace Platform {
class Collider;
class Transform;
}  // namespace Platform

namespace Spawners {

// Places food on a square grid of cells over the level, leaving out the
// cells under obstacles; each item holds its cell until it is removed.
class CellSpawner : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(CellSpawner, Platform::Behaviour)
  float _cellSize = 2.f;      // editor
  float _placeRadius = 10.f;  // editor
  // Levels differ in size and layout: with this set, the grid covers the
  // current level (half edge = level size / 2 - _levelMargin) and is made
  // anew for every level instead of once.
  bool _fitToLevel = false;
  float _levelMargin = 1.f;

  bool IsFull() const { return _freeCells.empty(); }
  void CreateCells();
  void Place(Platform::Transform& item);
  void Remove(Platform::Transform& item);
  void Cleanup();

  bool CellsCreated() const { return _cellsCreated; }
  const std::vector<Cell>& FreeCells() const { return _freeCells; }
  const std::vector<Cell>& BusyCells() const { return _busyCells; }
  float PlaceRadius() const;

  static constexpr int kBufferSize = 128;

 protected:
  void Awake() override;

 private:
  std::vector<Cell> _freeCells;
  std::vector<Cell> _busyCells;
  bool _cellsCreated = false;
  std::array<Platform::Collider*, kBufferSize> _buffer{};
};

}  // namespace Spawners
