/*
 * Loads Detour meshes from checked bytes and answers path requests over them, all from one
 * process-wide state. A request takes a pooled path and joins a queue; a frame routine then finds
 * its start and end polygons, runs Detour's sliced search within an iteration budget and turns the
 * corridor into corner points. Only the request at the head is searched, so one set of buffers
 * serves all of them. Reset raises a generation number, by which the routine, a late Cancel and a
 * running Process notice that their state is gone.
 */
#include "platform/nav/PathFinder.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "platform/core/Time.h"
#include "platform/host/Engine.h"
#include "platform/log/Log.h"
#include "platform/nav/NavGraphData.h"
#include "platform/nav/Path.h"
#include "platform/nav/Seeker.h"
#include "platform/routines/Awaitables.h"
#include "platform/routines/Routine.h"

namespace Platform {
namespace {

constexpr int kSearchNodes = 4096;
constexpr int kMaxCorridor = 1024;
constexpr int kMaxCorners = 256;
constexpr Vector3 kDefaultExtents{10.f, 5.f, 10.f};

struct MeshFree {
  void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

struct Graph {
  GraphHandle handle;
  // The query refers to the mesh, so it is declared after it (freed first).
  std::unique_ptr<dtNavMesh, MeshFree> mesh;
  std::unique_ptr<dtNavMeshQuery, MeshFree> query;
  float bmin[3];
  float bmax[3];
};

// The pool owns the paths; `free` and `queue` only point at them, which stays valid as the pool
// grows because each path has its own allocation. Between runs of Process `head` is 0, and only
// the request there can be in state Searching.
struct PathState {
  std::vector<std::unique_ptr<Graph>> graphs;  // in the order they were added
  std::uint32_t nextGraphId = 0;
  std::vector<std::unique_ptr<Path>> pool;
  std::vector<Path*> free;
  std::vector<Path*> queue;  // request order; [head, end) still to answer
  std::size_t head = 0;
  int budget = PathFinder::kDefaultIterationBudget;
  Vector3 extents = kDefaultExtents;
  std::uint64_t generation = 1;
  std::uint64_t totalIterations = 0;
  bool attached = false;
  dtQueryFilter walkFilter;
  dtQueryFilter anyFilter;

  // The search in progress (the request at `head`).
  std::uint32_t searchGraph = 0;
  dtPolyRef endRef = 0;
  float startPos[3] = {};
  float endPos[3] = {};
  std::vector<dtPolyRef> corridor = std::vector<dtPolyRef>(kMaxCorridor);
  std::vector<float> corners = std::vector<float>(3 * kMaxCorners);

  PathState() {
    walkFilter.setIncludeFlags(PathFinder::kWalkableFlag);
    anyFilter.setIncludeFlags(0xffff);
  }
};

PathState& ThePaths() {
  static PathState s;
  return s;
}

[[maybe_unused]] const bool kResetRegistered = Engine::RegisterReset([] { PathFinder::Reset(); });

Graph* FindGraph(std::uint32_t id) {
  for (auto& g : ThePaths().graphs)
    if (g->handle.id == id) return g.get();
  return nullptr;
}

void ToArray(const Vector3& v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}

// Ends once the path finder is reset, so a reset inside an engine never
// leaves two loops answering.
Routine ProcessLoop(void (*process)(), std::uint64_t generation) {
  for (;;) {
    co_await NextFrame();
    if (ThePaths().generation != generation) co_return;
    process();
  }
}

// Nearest polygon within the half extents. Most points lie on or next to the
// mesh, so a small box is tried first: a polygon found closer than that
// box's half size is the nearest one, and the wide box is spared.
dtPolyRef NearestPoly(const dtNavMeshQuery& q, const float* center, const float* extents, const dtQueryFilter& filter,
                      float* nearest, bool* over = nullptr) {
  constexpr float kSmall = 1.5f;
  bool isOver = false;
  dtPolyRef ref = 0;
  // The small box must lie inside the requested one on every axis, or it could return a polygon
  // that the caller's extents exclude.
  if (extents[0] > kSmall && extents[1] > kSmall && extents[2] > kSmall) {
    const float small[3] = {kSmall, kSmall, kSmall};
    // A hit in a corner of the small box is not enough: at an offset of (1.4, 0, 1.4) the squared
    // distance is 3.92, above 2.25, and a polygon 1.6 away along one axis, outside the box, would
    // be nearer. Such a hit falls through to the wide search.
    if (dtStatusSucceed(q.findNearestPoly(center, small, &filter, &ref, nearest, &isOver)) && ref &&
        (isOver || dtVdistSqr(center, nearest) < kSmall * kSmall)) {
      if (over) *over = isOver;
      return ref;
    }
  }
  ref = 0;
  if (dtStatusFailed(q.findNearestPoly(center, extents, &filter, &ref, nearest, &isOver))) ref = 0;
  if (over) *over = ref && isOver;
  return ref;
}

void Refuse(const std::string& why) { Log::Error("PathFinder:: Refused graph bytes: " + why); }

// Rounds up: the smallest r with 2^r >= v, so 1 gives 0, 5 gives 3 and 256 gives 8.
int Log2(unsigned v) {
  int r = 0;
  while ((1u << r) < v) ++r;
  return r;
}

}  // namespace

// Requests need the frame loop: the first use in an engine starts the
// routine that answers them.
static void EnsureAttached(void (*process)()) {
  PathState& s = ThePaths();
  // Without an engine nothing is marked as attached, so a later call tries again.
  if (s.attached || !Engine::HasInstance()) return;
  s.attached = true;
  RoutineRunner::Run(ProcessLoop(process, s.generation), RoutinePhase::Frame);
}

// Destroys every pooled path and graph, so a Path pointer kept from before must be checked against
// the generation before use, as Cancel does. Graph ids start again at 1, so handles from before
// must not be reused.
void PathFinder::Reset() {
  PathState& s = ThePaths();
  s.queue.clear();
  s.head = 0;
  s.free.clear();
  s.pool.clear();
  s.graphs.clear();
  s.nextGraphId = 0;
  s.budget = kDefaultIterationBudget;
  s.extents = kDefaultExtents;
  s.totalIterations = 0;
  s.searchGraph = 0;
  s.attached = false;
  ++s.generation;
}

// Builds the graph in a local owner and adds it to the state as the last step, so each early
// return frees what was built and leaves the loaded graphs as they were.
std::vector<GraphHandle> PathFinder::AddGraphs(std::span<const std::uint8_t> bytes) {
  PathState& s = ThePaths();
  EnsureAttached(&PathFinder::Process);
  NavGraphData::Contents contents;
  std::string why;
  if (!NavGraphData::Read(bytes, contents, why)) {
    Refuse(why);
    return {};
  }
  const int tileBits = Log2(static_cast<unsigned>(contents.tiles.size()));
  const int polyBits = Log2(static_cast<unsigned>(contents.maxPolysPerTile));
  // A 32-bit Detour reference packs salt, tile and polygon index, and Detour wants at least 10
  // bits of salt, which leaves 22. With 256 tiles (8 bits) a tile may hold up to 2^14 = 16384
  // polygons.
  if (tileBits + polyBits > 22) {
    Refuse("too many tiles and polygons for 32-bit polygon references");
    return {};
  }
  auto graph = std::make_unique<Graph>();
  graph->mesh.reset(dtAllocNavMesh());
  dtNavMeshParams params{};
  std::memcpy(params.orig, contents.grid.origin, sizeof params.orig);
  params.tileWidth = contents.grid.tileWidth;
  params.tileHeight = contents.grid.tileHeight;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << polyBits;
  if (!graph->mesh || dtStatusFailed(graph->mesh->init(&params))) {
    Refuse("Detour could not set up the mesh");
    return {};
  }
  dtVset(graph->bmin, INFINITY, INFINITY, INFINITY);
  dtVset(graph->bmax, -INFINITY, -INFINITY, -INFINITY);
  for (std::size_t i = 0; i < contents.tiles.size(); ++i) {
    const auto& tile = contents.tiles[i];
    // Detour keeps and frees the copy; it is aligned, which the view into
    // the caller's bytes need not be.
    auto* copy = static_cast<std::uint8_t*>(dtAlloc(static_cast<int>(tile.size), DT_ALLOC_PERM));
    if (!copy) {
      Refuse("out of memory");
      return {};
    }
    std::memcpy(copy, tile.data, tile.size);
    if (!NavGraphData::ValidateTile(copy, tile.size, why)) {
      dtFree(copy);
      Refuse("tile " + std::to_string(i) + ": " + why);
      return {};
    }
    const dtStatus st = graph->mesh->addTile(copy, static_cast<int>(tile.size), DT_TILE_FREE_DATA, 0, nullptr);
    if (dtStatusFailed(st)) {
      // A refused tile is still ours, as Detour takes ownership only when addTile succeeds. Tiles
      // added earlier are freed with the mesh.
      dtFree(copy);
      Refuse("tile " + std::to_string(i) + ": Detour refused it" +
             (dtStatusDetail(st, DT_ALREADY_OCCUPIED) ? " (its place is taken by another tile)" : ""));
      return {};
    }
    const auto* header = reinterpret_cast<const dtMeshHeader*>(copy);
    dtVmin(graph->bmin, header->bmin);
    dtVmax(graph->bmax, header->bmax);
  }
  graph->query.reset(dtAllocNavMeshQuery());
  if (!graph->query || dtStatusFailed(graph->query->init(graph->mesh.get(), kSearchNodes))) {
    Refuse("Detour could not set up the query");
    return {};
  }
  graph->handle.id = ++s.nextGraphId;
  const GraphHandle handle = graph->handle;
  s.graphs.push_back(std::move(graph));
  return {handle};
}

bool PathFinder::RemoveGraph(GraphHandle handle) {
  auto& graphs = ThePaths().graphs;
  auto it = std::find_if(graphs.begin(), graphs.end(), [&](const auto& g) { return g->handle == handle; });
  if (it == graphs.end()) return false;
  graphs.erase(it);  // a search on it fails at its next step
  return true;
}

bool PathFinder::HasGraph(GraphHandle handle) { return handle.valid() && FindGraph(handle.id) != nullptr; }
int PathFinder::GraphCount() { return static_cast<int>(ThePaths().graphs.size()); }

bool PathFinder::TryGetNearest(const Vector3& point, bool walkableOnly, Vector3& nearest) {
  PathState& s = ThePaths();
  float center[3], extents[3];
  ToArray(point, center);
  ToArray(s.extents, extents);
  const dtQueryFilter& filter = walkableOnly ? s.walkFilter : s.anyFilter;
  bool found = false;
  float best = 0.f;
  for (auto& g : s.graphs) {
    dtPolyRef ref = 0;
    float pt[3];
    if (!(ref = NearestPoly(*g->query, center, extents, filter, pt))) continue;
    const float d = dtVdistSqr(center, pt);
    if (!found || d < best) {
      found = true;
      best = d;
      nearest = {pt[0], pt[1], pt[2]};
    }
  }
  return found;
}

Vector3 PathFinder::GetNearest(const Vector3& point, bool walkableOnly) {
  Vector3 nearest;
  return TryGetNearest(point, walkableOnly, nearest) ? nearest : point;
}

void PathFinder::SetIterationBudget(int iterations) {
  if (iterations < 1)
    Log::Warning("PathFinder:: SetIterationBudget(" + std::to_string(iterations) +
                 "): every frame spends at least 1 iteration; set to 1");
  // At least 1, or Process would never enter its loop. Process reads the budget once per run, so a
  // change made in a callback counts from the next run.
  ThePaths().budget = std::max(1, iterations);
}
int PathFinder::IterationBudget() { return ThePaths().budget; }
void PathFinder::SetNearestSearchExtents(const Vector3& halfExtents) {
  const Vector3 kept = glm::max(halfExtents, Vector3(0.01f));
  if (kept != halfExtents)
    Log::Warning(
        "PathFinder:: SetNearestSearchExtents: each half extent is at least 0.01; the smaller ones are raised");
  ThePaths().extents = kept;
}
Vector3 PathFinder::NearestSearchExtents() { return ThePaths().extents; }
int PathFinder::PendingCount() { return static_cast<int>(ThePaths().queue.size() - ThePaths().head); }
int PathFinder::PathPoolSize() { return static_cast<int>(ThePaths().pool.size()); }
std::uint64_t PathFinder::TotalIterations() { return ThePaths().totalIterations; }
std::uint64_t PathFinder::Generation() { return ThePaths().generation; }

Path* PathFinder::Request(Seeker& seeker, const Vector3& from, const Vector3& to) {
  PathState& s = ThePaths();
  EnsureAttached(&PathFinder::Process);
  Path* p;
  if (!s.free.empty()) {
    p = s.free.back();
    s.free.pop_back();
  } else {
    s.pool.push_back(std::unique_ptr<Path>(new Path()));
    p = s.pool.back().get();
    // Every path may come back at once: recycling then never grows the list.
    s.free.reserve(s.pool.size());
  }
  p->vectorPath.clear();
  p->error = false;
  p->errorLog = "";
  p->partial = false;
  p->startPoint = from;
  p->endPoint = to;
  p->_state = Path::State::Queued;
  p->_cancelled = false;
  p->_requestFrame = Time::frameCount();
  p->_seeker = &seeker;
  s.queue.push_back(p);
  return p;
}

void PathFinder::Cancel(Path* path, std::uint64_t generation) {
  // The generation is compared before the path is touched, because a reset has destroyed the paths
  // of earlier generations.
  if (!path || generation != ThePaths().generation) return;
  path->_cancelled = true;  // recycled when the queue reaches it
  path->_seeker = nullptr;
}

// Must run once per use: a path listed twice in `free` would be handed to two requests.
void PathFinder::Recycle(Path& path) {
  path._state = Path::State::Free;
  path._claims.clear();
  path._seeker = nullptr;
  path._cancelled = false;
  ThePaths().free.push_back(&path);
}

namespace {

bool Failed(Path& p, const char* why) {
  p.error = true;
  p.errorLog = why;
  p.vectorPath.clear();
  return false;
}

// Finds the start and end polygons and starts the sliced search.
bool Begin(Path& p) {
  PathState& s = ThePaths();
  float start[3], end[3], extents[3];
  ToArray(p.startPoint, start);
  ToArray(p.endPoint, end);
  ToArray(s.extents, extents);
  Graph* graph = nullptr;
  dtPolyRef startRef = 0;
  float best = 0.f;
  for (auto& g : s.graphs) {
    dtPolyRef ref = 0;
    float pt[3];
    bool over = false;
    if (!(ref = NearestPoly(*g->query, start, extents, s.walkFilter, pt, &over))) continue;
    // Standing over a polygon scores -1, which beats every squared distance, so a graph that
    // contains the start wins over a close edge of one seen earlier.
    const float d = over ? -1.f : dtVdistSqr(start, pt);
    if (!graph || d < best) {
      graph = g.get();
      startRef = ref;
      best = d;
      dtVcopy(s.startPos, pt);
    }
    if (over) break;  // the first graph that contains the start answers
  }
  if (!graph) return Failed(p, s.graphs.empty() ? "no graph is loaded" : "no start polygon near the start point");

  dtPolyRef endRef = 0;
  // The end is looked up on the start's graph only, as a search cannot cross from one mesh to
  // another.
  endRef = NearestPoly(*graph->query, end, extents, s.walkFilter, s.endPos);
  if (!endRef) {
    // Far from the mesh: head for the nearest point of the whole graph.
    float wide[3];
    // Per axis, the distance to the farther bound, so the box covers the whole graph: with end x =
    // 50 and bounds 0 to 30 it is max(50, 20) = 50, reaching from 0 to 100.
    for (int k = 0; k < 3; ++k)
      wide[k] = std::max(std::fabs(end[k] - graph->bmin[k]), std::fabs(end[k] - graph->bmax[k]));
    endRef = NearestPoly(*graph->query, end, wide, s.walkFilter, s.endPos);
  }
  if (!endRef) return Failed(p, "no end polygon on the start's graph");
  // Detour keeps the filter's address for the later slices, so it has to be one that outlives this
  // call.
  if (dtStatusFailed(graph->query->initSlicedFindPath(startRef, endRef, s.startPos, s.endPos, &s.walkFilter)))
    return Failed(p, "the path query failed to start");
  s.searchGraph = graph->handle.id;
  s.endRef = endRef;
  return true;
}

// Turns the finished search into corner points.
void Complete(Path& p, Graph& g, dtStatus status) {
  PathState& s = ThePaths();
  if (dtStatusFailed(status)) {
    Failed(p, "the path query failed");
    return;
  }
  int count = 0;
  // Yields the polygons from the start onwards and clears the query's search state, so it can run
  // only once per search.
  const dtStatus fin = g.query->finalizeSlicedFindPath(s.corridor.data(), &count, kMaxCorridor);
  if (dtStatusFailed(fin) || count == 0) {
    Failed(p, "the path query failed");
    return;
  }
  float endPos[3];
  dtVcopy(endPos, s.endPos);
  // Besides Detour's own flag the last polygon is compared, which also catches a corridor cut off
  // at kMaxCorridor.
  p.partial = dtStatusDetail(status | fin, DT_PARTIAL_RESULT) || s.corridor[count - 1] != s.endRef;
  // The straight path must end inside the corridor, so the goal moves to the closest point on its
  // last polygon.
  if (p.partial) g.query->closestPointOnPoly(s.corridor[count - 1], s.endPos, endPos, nullptr);
  int corners = 0;
  const dtStatus st = g.query->findStraightPath(s.startPos, endPos, s.corridor.data(), count, s.corners.data(), nullptr,
                                                nullptr, &corners, kMaxCorners);
  if (dtStatusFailed(st) || corners == 0) {
    Failed(p, "the straight path could not be built");
    return;
  }
  for (int i = 0; i < corners; ++i)
    p.vectorPath.emplace_back(s.corners[3 * i], s.corners[3 * i + 1], s.corners[3 * i + 2]);
}

}  // namespace

// Works from the head until the queue, the budget or the requests of earlier frames run out. With
// a budget of 1000, a first search that takes 300 iterations leaves 700 for the next request; one
// still unfinished stays at the head in state Searching and resumes in the next run.
void PathFinder::Process() {
  PathState& s = ThePaths();
  const std::uint64_t generation = s.generation;
  const int frame = Time::frameCount();
  int budget = s.budget;
  while (s.head < s.queue.size() && budget > 0) {
    Path& p = *s.queue[s.head];
    if (p._cancelled) {
      ++s.head;
      Recycle(p);
      continue;
    }
    // Stopping is enough, as the queue is in request order and everything behind is at least as
    // new.
    if (p._requestFrame >= frame) break;  // made this frame (perhaps in a callback): next frame
    int cost = 1;
    bool searching = p._state == Path::State::Searching;
    if (!searching) {
      searching = Begin(p);  // false: answered with its error at once
      if (searching) p._state = Path::State::Searching;
    }
    if (searching) {
      // Looked up by id each time, because the graph may have been removed since the search began.
      Graph* g = FindGraph(s.searchGraph);
      if (!g) {
        Failed(p, "the graph was removed during the search");
      } else {
        int done = 0;
        const dtStatus st = g->query->updateSlicedFindPath(budget, &done);
        // At least 1, as a search whose start and end share a polygon finishes without any
        // iteration.
        cost = std::max(done, 1);
        if (dtStatusInProgress(st)) {
          s.totalIterations += static_cast<std::uint64_t>(cost);
          break;  // budget spent; the search goes on next frame
        }
        Complete(p, *g, st);
      }
    }
    budget -= cost;
    s.totalIterations += static_cast<std::uint64_t>(cost);
    // The request leaves the queue before its callback, which may queue new ones and move the
    // queue's storage; `p` refers to the path itself and stays valid.
    ++s.head;
    p._state = Path::State::Answered;
    Seeker* seeker = std::exchange(p._seeker, nullptr);
    p._inCallback = true;
    if (seeker) {
      try {
        seeker->Answer(p);
      } catch (const std::exception& e) {
        Log::Error(std::string("PathFinder:: Unhandled ex in path callback: ") + e.what());
      }
    }
    // The path is destroyed by now and the queue belongs to the new generation, so neither may be
    // touched.
    if (generation != s.generation) return;  // a callback reset the path finder
    p._inCallback = false;
    if (p._state == Path::State::Answered && p._claims.empty()) Recycle(p);
  }
  // Drops the answered requests in one erase and brings an unfinished search to index 0.
  s.queue.erase(s.queue.begin(), s.queue.begin() + static_cast<std::ptrdiff_t>(s.head));
  s.head = 0;
}

}  // namespace Platform
