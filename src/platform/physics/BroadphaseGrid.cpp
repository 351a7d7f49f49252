/*
 * Sorts boxes, known by id, into a uniform grid of cells on the xz plane. A box that lies wholly
 * outside the grid goes to one side list, and a box that straddles its border or covers too many
 * cells goes to another. The Entry passed to Place records where the id was put, and Place and
 * Remove rely on it to take the id out again. Cells are linked lists in one shared node array,
 * with freed nodes chained for reuse. Configure has to run first.
 */
#include "platform/physics/BroadphaseGrid.h"

#include <algorithm>

namespace Platform {
namespace {
// Cell ranges are widened by this much so that boxes touching a cell border
// are found from either side of it.
constexpr float kBorderSlack = 1e-4f;
}  // namespace

// Empties the grid, with -1 marking a cell without nodes. Entries filled before this call no
// longer match it and must start afresh.
void BroadphaseGrid::Configure(const Settings& settings) {
  _settings = settings;
  if (_settings.cellSize <= 0.f) _settings.cellSize = 4.f;
  _settings.cellsX = std::max(1, _settings.cellsX);
  _settings.cellsZ = std::max(1, _settings.cellsZ);
  _invCell = 1.f / _settings.cellSize;
  _maxX = _settings.minX + _settings.cellSize * static_cast<float>(_settings.cellsX);
  _maxZ = _settings.minZ + _settings.cellSize * static_cast<float>(_settings.cellsZ);
  _heads.assign(static_cast<std::size_t>(_settings.cellsX) * static_cast<std::size_t>(_settings.cellsZ), -1);
  _nodes.clear();
  _free = -1;
  _budget = 0;
  _big.clear();
  _outside.clear();
}

bool BroadphaseGrid::Inside(const Aabb& box) const {
  return box.min.x >= _settings.minX && box.max.x < _maxX && box.min.z >= _settings.minZ && box.max.z < _maxZ &&
         box.min.y >= -_settings.halfHeight && box.max.y <= _settings.halfHeight;
}

// A box that only touches the border from outside is neither Beyond nor Inside, so Place puts it
// in the big list.
bool BroadphaseGrid::Beyond(const Aabb& box) const {
  return box.max.x < _settings.minX || box.min.x > _maxX || box.max.z < _settings.minZ || box.min.z > _maxZ ||
         box.max.y < -_settings.halfHeight || box.min.y > _settings.halfHeight;
}

// A span w touches at most floor(w / cellSize) + 2 cells, wherever it lies. With cells of 4 and a
// 5 x 5 box that is 3 per axis, so 9 before the cap. Capping as float first keeps huge boxes from
// overflowing the int.
int BroadphaseGrid::BudgetFor(const Aabb& box) const {
  const float w = box.max.x - box.min.x + 2.f * kBorderSlack;
  const float d = box.max.z - box.min.z + 2.f * kBorderSlack;
  const float cx = std::min(std::floor(w * _invCell) + 2.f, static_cast<float>(kMaxCellsPerEntry));
  const float cz = std::min(std::floor(d * _invCell) + 2.f, static_cast<float>(kMaxCellsPerEntry));
  return std::min(kMaxCellsPerEntry, static_cast<int>(cx * cz));
}

void BroadphaseGrid::ReserveEntries(std::size_t count) {
  if (_big.capacity() < count) _big.reserve(std::max(count, _big.capacity() * 2));
  if (_outside.capacity() < count) _outside.reserve(std::max(count, _outside.capacity() * 2));
}

void BroadphaseGrid::Link(int cell, int id, std::uint64_t kind) {
  int node;
  if (_free >= 0) {
    node = _free;
    _free = _nodes[static_cast<std::size_t>(node)].next;
  } else {
    node = static_cast<int>(_nodes.size());
    _nodes.push_back({});
  }
  _nodes[static_cast<std::size_t>(node)] = {id, _heads[static_cast<std::size_t>(cell)], kind};
  _heads[static_cast<std::size_t>(cell)] = node;
}

// Walks the links rather than the nodes, so the first node of a cell is unhooked like one further
// in.
void BroadphaseGrid::Unlink(int cell, int id) {
  int* link = &_heads[static_cast<std::size_t>(cell)];
  while (*link >= 0) {
    Node& n = _nodes[static_cast<std::size_t>(*link)];
    if (n.id == id) {
      const int freed = *link;
      *link = n.next;
      n.next = _free;
      _free = freed;
      return;
    }
    link = &n.next;
  }
}

// Fills the gap with the last member, so the list's order is not kept.
void BroadphaseGrid::EraseId(std::vector<Member>& list, int id) {
  auto it = std::find_if(list.begin(), list.end(), [id](const Member& m) { return m.id == id; });
  if (it == list.end()) return;
  *it = list.back();
  list.pop_back();
}

void BroadphaseGrid::Place(int id, const Aabb& box, std::uint64_t kind, Entry& entry) {
  // Keep room for the widest footprint this entry can take at its size.
  const int budget = BudgetFor(box);
  if (budget != entry.budget) {
    // Adds before subtracting so that the unsigned sum does not wrap on the way.
    _budget = _budget + static_cast<std::size_t>(budget) - static_cast<std::size_t>(entry.budget);
    entry.budget = budget;
    if (_nodes.capacity() < _budget) _nodes.reserve(std::max(_budget, _nodes.capacity() * 2));
  }

  Placement placement = Placement::Big;
  int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
  if (Beyond(box)) {
    placement = Placement::Outside;
  } else if (Inside(box)) {
    // The slack can step off the grid: a box starting exactly at minX would get cell -1, which is
    // clamped to 0.
    x0 = ClampInt(CellX(box.min.x - kBorderSlack), 0, _settings.cellsX - 1);
    x1 = ClampInt(CellX(box.max.x + kBorderSlack), 0, _settings.cellsX - 1);
    z0 = ClampInt(CellZ(box.min.z - kBorderSlack), 0, _settings.cellsZ - 1);
    z1 = ClampInt(CellZ(box.max.z + kBorderSlack), 0, _settings.cellsZ - 1);
    if ((x1 - x0 + 1) * (z1 - z0 + 1) <= kMaxCellsPerEntry) placement = Placement::Cells;
  }
  if (placement == entry.placement && kind == entry.kind &&
      (placement != Placement::Cells || (x0 == entry.x0 && x1 == entry.x1 && z0 == entry.z0 && z1 == entry.z1)))
    return;

  // Must come before the entry is overwritten, as it reads the old cells from it.
  Leave(id, entry);
  entry.placement = placement;
  entry.x0 = x0;
  entry.x1 = x1;
  entry.z0 = z0;
  entry.z1 = z1;
  entry.kind = kind;
  switch (placement) {
    case Placement::Cells:
      for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) Link(z * _settings.cellsX + x, id, kind);
      break;
    case Placement::Big: _big.push_back({id, kind}); break;
    case Placement::Outside: _outside.push_back({id, kind}); break;
    case Placement::None: break;
  }
}

// Takes the id out of the place the entry records, and only there.
void BroadphaseGrid::Leave(int id, const Entry& entry) {
  switch (entry.placement) {
    case Placement::Cells:
      for (int z = entry.z0; z <= entry.z1; ++z)
        for (int x = entry.x0; x <= entry.x1; ++x) Unlink(z * _settings.cellsX + x, id);
      break;
    case Placement::Big: EraseId(_big, id); break;
    case Placement::Outside: EraseId(_outside, id); break;
    case Placement::None: break;
  }
}

void BroadphaseGrid::Remove(int id, Entry& entry) {
  Leave(id, entry);
  _budget -= static_cast<std::size_t>(entry.budget);
  entry = Entry{};
}

}  // namespace Platform
