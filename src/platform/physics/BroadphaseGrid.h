#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/physics/WorldShape.h"

namespace Platform {

// Uniform grid over the ground plane (x, z). Entries are small integers (the
// world's collider slots). An entry whose box lies inside the grid's region
// sits in every cell it covers; one too large for that, or straddling the
// region's edge, sits in a short "big" list that every search visits; one
// wholly outside the region (a pool's parking spot) sits in an "outside" list
// that only searches reaching outside the region visit, so parked objects
// cost nothing to the arena.
//
// Cells are linked lists in one node array. The node budget is reserved for
// the largest footprint each entry can have at its size, so moving entries
// around never allocates.
//
// Each entry carries a kind (a bit set the owner chooses: the world uses its
// layer) so that a search can pass over the kinds it has no use for without
// looking at them.
class BroadphaseGrid {
 public:
  struct Settings {
    float minX = -128.f;
    float minZ = -128.f;
    float cellSize = 4.f;
    int cellsX = 64;
    int cellsZ = 64;
    float halfHeight = 1000.f;  // the region spans y in [-halfHeight, halfHeight]
  };

  enum class Placement : std::uint8_t { None, Cells, Big, Outside };

  // Where one entry sits; kept by the owner of the entry.
  struct Entry {
    Placement placement = Placement::None;
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
    int budget = 0;
    std::uint64_t kind = 0;
  };
  static constexpr std::uint64_t kAnyKind = ~std::uint64_t{0};

  // Entries of one cell may cover at most this many cells; larger ones go big.
  static constexpr int kMaxCellsPerEntry = 64;

  BroadphaseGrid() { Configure(Settings{}); }

  // Only while empty.
  void Configure(const Settings& settings);
  const Settings& settings() const { return _settings; }

  // Inserts or moves an entry to match its box and kind.
  void Place(int id, const Aabb& box, std::uint64_t kind, Entry& entry);
  void Remove(int id, Entry& entry);
  // Makes room for this many entries in the side lists.
  void ReserveEntries(std::size_t count);

  // Visits every entry of the kinds that may touch the box (some more than once).
  template <class F>
  void ForEachNear(const Aabb& box, std::uint64_t kinds, F&& visit) const;
  // Visits every entry that may touch the segment origin + t dir, t in [0, maxDistance].
  template <class F>
  void ForEachAlong(const Vector3& origin, const Vector3& dir, float maxDistance, F&& visit) const;

  std::size_t BigCount() const { return _big.size(); }
  std::size_t OutsideCount() const { return _outside.size(); }

 private:
  struct Node {
    int id;
    int next;
    std::uint64_t kind;
  };
  struct Member {
    int id;
    std::uint64_t kind;
  };
  bool Inside(const Aabb& box) const;
  bool Beyond(const Aabb& box) const;
  int CellX(float x) const { return static_cast<int>(std::floor((x - _settings.minX) * _invCell)); }
  int CellZ(float z) const { return static_cast<int>(std::floor((z - _settings.minZ) * _invCell)); }
  static int ClampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
  void Link(int cell, int id, std::uint64_t kind);
  void Unlink(int cell, int id);
  void Leave(int id, const Entry& entry);
  static void EraseId(std::vector<Member>& list, int id);
  int BudgetFor(const Aabb& box) const;

  Settings _settings;
  float _invCell = 0.25f;
  float _maxX = 0.f, _maxZ = 0.f;
  std::vector<int> _heads;
  std::vector<Node> _nodes;
  int _free = -1;
  std::size_t _budget = 0;
  std::vector<Member> _big;
  std::vector<Member> _outside;
};

template <class F>
void BroadphaseGrid::ForEachNear(const Aabb& box, std::uint64_t kinds, F&& visit) const {
  for (const Member& m : _big)
    if (m.kind & kinds) visit(m.id);
  if (!Inside(box)) {
    for (const Member& m : _outside)
      if (m.kind & kinds) visit(m.id);
    if (Beyond(box)) return;
  }
  const int x0 = ClampInt(CellX(box.min.x), 0, _settings.cellsX - 1);
  const int x1 = ClampInt(CellX(box.max.x), 0, _settings.cellsX - 1);
  const int z0 = ClampInt(CellZ(box.min.z), 0, _settings.cellsZ - 1);
  const int z1 = ClampInt(CellZ(box.max.z), 0, _settings.cellsZ - 1);
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x)
      for (int n = _heads[static_cast<std::size_t>(z * _settings.cellsX + x)]; n >= 0;
           n = _nodes[static_cast<std::size_t>(n)].next)
        if (_nodes[static_cast<std::size_t>(n)].kind & kinds) visit(_nodes[static_cast<std::size_t>(n)].id);
}

template <class F>
void BroadphaseGrid::ForEachAlong(const Vector3& origin, const Vector3& dir, float maxDistance, F&& visit) const {
  for (const Member& m : _big) visit(m.id);
  constexpr float inf = std::numeric_limits<float>::infinity();
  const Vector3 end = origin + dir * (std::isfinite(maxDistance) ? maxDistance : 0.f);
  Aabb span{glm::min(origin, end), glm::max(origin, end)};
  if (!std::isfinite(maxDistance) || !Inside(span))
    for (const Member& m : _outside) visit(m.id);

  // Walk the cells the segment's ground trace crosses (grid units).
  const float cs = _settings.cellSize;
  const float ox = (origin.x - _settings.minX) / cs, oz = (origin.z - _settings.minZ) / cs;
  const float dx = dir.x / cs, dz = dir.z / cs;
  const float nx = static_cast<float>(_settings.cellsX), nz = static_cast<float>(_settings.cellsZ);
  float t0 = 0.f, t1 = maxDistance;
  auto clip = [&](float o, float d, float n) {
    if (d == 0.f) return o >= 0.f && o <= n;
    float ta = (0.f - o) / d, tb = (n - o) / d;
    if (ta > tb) std::swap(ta, tb);
    if (ta > t0) t0 = ta;
    if (tb < t1) t1 = tb;
    return t0 <= t1;
  };
  if (!clip(ox, dx, nx) || !clip(oz, dz, nz)) return;
  int ix = ClampInt(static_cast<int>(std::floor(ox + dx * t0)), 0, _settings.cellsX - 1);
  int iz = ClampInt(static_cast<int>(std::floor(oz + dz * t0)), 0, _settings.cellsZ - 1);
  const int stepX = dx > 0.f ? 1 : (dx < 0.f ? -1 : 0);
  const int stepZ = dz > 0.f ? 1 : (dz < 0.f ? -1 : 0);
  float tMaxX = stepX != 0 ? (static_cast<float>(stepX > 0 ? ix + 1 : ix) - ox) / dx : inf;
  float tMaxZ = stepZ != 0 ? (static_cast<float>(stepZ > 0 ? iz + 1 : iz) - oz) / dz : inf;
  const float tDeltaX = stepX != 0 ? std::fabs(1.f / dx) : inf;
  const float tDeltaZ = stepZ != 0 ? std::fabs(1.f / dz) : inf;
  for (int guard = _settings.cellsX + _settings.cellsZ + 2; guard > 0; --guard) {
    for (int n = _heads[static_cast<std::size_t>(iz * _settings.cellsX + ix)]; n >= 0;
         n = _nodes[static_cast<std::size_t>(n)].next)
      visit(_nodes[static_cast<std::size_t>(n)].id);
    if (stepX == 0 && stepZ == 0) break;  // a vertical ray stays in one cell
    if (tMaxX <= tMaxZ) {
      if (!(tMaxX <= t1)) break;
      ix += stepX;
      tMaxX += tDeltaX;
    } else {
      if (!(tMaxZ <= t1)) break;
      iz += stepZ;
      tMaxZ += tDeltaZ;
    }
    if (ix < 0 || iz < 0 || ix >= _settings.cellsX || iz >= _settings.cellsZ) break;
  }
}

}  // namespace Platform
