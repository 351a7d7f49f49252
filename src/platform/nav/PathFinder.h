#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Math.h"

namespace Platform {

class Path;
class Seeker;

struct GraphHandle {
  std::uint32_t id = 0;
  bool valid() const { return id != 0; }
  bool operator==(const GraphHandle&) const = default;
};

// The scene's path finder over Detour navigation meshes. One per engine: it
// starts empty with each new Engine. Requests from seekers are answered in
// request order, once per frame (a frame-phase routine), within a budget of
// search iterations, so a callback always comes in a later frame than its
// request. With several graphs a request is answered on the graph that
// contains its start.
class PathFinder {
 public:
  // Flag of walkable polygons in baked graphs.
  static constexpr unsigned short kWalkableFlag = 1;
  static constexpr int kDefaultIterationBudget = 1000;

  // Loads the graph in the bytes besides those already loaded and returns
  // the handles added; damaged bytes are refused with a log line and add
  // nothing (empty result).
  static std::vector<GraphHandle> AddGraphs(std::span<const std::uint8_t> bytes);
  // Drops a graph; requests that need it then fail. False for unknown handles.
  static bool RemoveGraph(GraphHandle handle);
  static bool HasGraph(GraphHandle handle);
  static int GraphCount();

  // The nearest position on the graphs within the search box around the
  // point, or the point itself when there is none. All baked polygons are
  // walkable; `walkableOnly` also skips polygons without the walkable flag.
  static Vector3 GetNearest(const Vector3& point, bool walkableOnly = true);
  static bool TryGetNearest(const Vector3& point, bool walkableOnly, Vector3& nearest);

  // Detour search iterations (node expansions) spent per frame; every
  // request costs at least one. [Limits: at least 1; a smaller one is raised and logged.]
  static void SetIterationBudget(int iterations);
  static int IterationBudget();
  // Half extents of the box searched for the nearest polygon. [Limits: each
  // at least 0.01; smaller ones are raised and logged.]
  static void SetNearestSearchExtents(const Vector3& halfExtents);
  static Vector3 NearestSearchExtents();

  // Requests queued or in search (cancelled ones included until reached).
  static int PendingCount();
  // Paths the pool holds, in use or free.
  static int PathPoolSize();
  // Iterations spent since the engine started (benchmarks).
  static std::uint64_t TotalIterations();

  static void Reset();

 private:
  friend class Seeker;
  friend class Path;
  static Path* Request(Seeker& seeker, const Vector3& from, const Vector3& to);
  static void Cancel(Path* path, std::uint64_t generation);
  static std::uint64_t Generation();
  static void Recycle(Path& path);
  static void Process();
};

}  // namespace Platform
