/*
 * Turns a flat square arena with box and cylinder obstacles into a one-tile Detour navigation
 * mesh, returned as bytes. ParseJson fills a NavBakeInput from text; Bake takes such an input
 * through Recast's stages (heightfield, compact heightfield, regions, contours, polygons, detail)
 * and packs the result with NavGraphData. Obstacles are not rasterised: each becomes a convex
 * footprint with a height range that is cut out of the walkable ground. The stages build on each
 * other's results, so their order matters. Both methods report failure by returning false with the
 * reason in why.
 */
#include "platform/nav/NavBaker.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/nav/NavGraphData.h"
#include "platform/nav/PathFinder.h"

namespace Platform {
namespace {

// Keeps Recast's error messages so a failed bake can say why.
class BakeContext : public rcContext {
 public:
  // Passing true switches logging on; otherwise Recast would drop its messages before doLog sees
  // them.
  BakeContext() : rcContext(true) {}
  std::string lastError;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<std::size_t>(len));
  }
};

// Recast objects come from its own allocator and must go back through the matching free function.
// One deleter with an overload per type lets the early returns in Bake release whatever was built
// so far.
struct RecastFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

// Returns false so that a caller can store the reason and leave in one statement.
bool Fail(std::string& why, std::string text) {
  why = std::move(text);
  return false;
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Positive when the path o, a, b turns counter-clockwise, zero when the points are in line: (0,0),
// (1,0), (0,1) gives 1. The product of two floats is exact in double, which helps keep the sign
// right for nearly straight turns.
double Cross(const Vector2& o, const Vector2& a, const Vector2& b) {
  return double(a.x - o.x) * double(b.y - o.y) - double(a.y - o.y) * double(b.x - o.x);
}

// Convex hull of points on the ground plane (x, z), counter-clockwise.
std::vector<Vector2> Hull(std::vector<Vector2> pts) {
  // Sorting by x, then y, lets the two passes below walk the outline once in each direction.
  std::sort(pts.begin(), pts.end(),
            [](const Vector2& a, const Vector2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (pts.size() < 3) return {};
  // The two passes together can hold more than the input's point count before the closing
  // duplicate is dropped, hence the double size.
  std::vector<Vector2> hull(2 * pts.size());
  std::size_t k = 0;
  // Lower chain, left to right. Popping on zero as well as on clockwise turns removes points in
  // line and duplicates, such as the top and bottom corners of an upright box, which share one
  // ground position.
  for (std::size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0) --k;
    hull[k++] = pts[i];
  }
  // Upper chain, right to left. The bound t stops this pass from popping points of the finished
  // lower chain.
  for (std::size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && Cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0.0) --k;
    hull[k++] = pts[i - 1];
  }
  // The second pass ends on the starting point again, so the last entry is a repeat. Points that
  // all lie on one line leave fewer than three corners and give an empty hull.
  hull.resize(k - 1);
  return hull.size() >= 3 ? hull : std::vector<Vector2>{};
}

// Marks the ground under an obstacle as unwalkable, before erosion widens it
// by the agent radius.
void MarkObstacle(rcContext& ctx, const NavObstacle& o, const NavBakeSettings& s, rcCompactHeightfield& chf) {
  std::vector<Vector3> local;
  if (o.shape == NavObstacle::Shape::Box) {
    // The bits of i pick the sign on each axis: i = 5 gives (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i) local.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
  } else {
    // A circle of radius 0.5 is replaced by 32 points on it. Both end rings are needed because a
    // tilted cylinder's footprint depends on each.
    constexpr int kSides = 32;
    for (int i = 0; i < kSides; ++i) {
      const float a = 2.f * Mathf::PI * float(i) / kSides;
      local.push_back({0.5f * std::cos(a), -0.5f, 0.5f * std::sin(a)});
      local.push_back({0.5f * std::cos(a), 0.5f, 0.5f * std::sin(a)});
    }
  }
  std::vector<Vector2> ground;
  // The height range decides which ground is blocked. With an agent 2 high, a box whose underside
  // is at 1.5 blocks from -0.5 upwards, so ground at 0 beneath it is closed.
  float yMin = INFINITY, yMax = -INFINITY;
  for (const Vector3& l : local) {
    // Scale comes before rotation so that it acts along the obstacle's own axes.
    const Vector3 w = o.position + o.rotation * (o.scale * l);
    ground.push_back({w.x, w.z});
    yMin = std::min(yMin, w.y);
    yMax = std::max(yMax, w.y);
  }
  const std::vector<Vector2> hull = Hull(std::move(ground));
  if (hull.empty()) return;  // no footprint, blocks nothing
  std::vector<float> verts;
  // Recast takes x, y, z triples but uses only x and z for the outline; the heights are passed
  // separately.
  for (const Vector2& p : hull) verts.insert(verts.end(), {p.x, 0.f, p.y});
  // Ground whose clearance the obstacle cuts into is blocked too.
  rcMarkConvexPolyArea(&ctx, verts.data(), static_cast<int>(hull.size()), yMin - s.agentHeight, yMax + s.agentClimb,
                       RC_NULL_AREA, chf);
}

bool ReadVector(const nlohmann::json& j, const char* key, Vector3& out, std::string& why, const std::string& where) {
  // A missing key is not an error: out keeps the default it came with.
  if (!j.contains(key)) return true;
  const auto& v = j[key];
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
    return Fail(why, where + "'" + key + "' must be an array of 3 numbers");
  out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
  // Checked after conversion, because a value such as 1e300 is finite as a double but not as a
  // float.
  if (!Finite(out)) return Fail(why, where + "'" + key + "' is not finite");
  return true;
}

}  // namespace

bool NavBaker::Bake(const NavBakeInput& in, const NavBakeSettings& s, std::vector<std::uint8_t>& out,
                    std::string& why) {
  // Cleared first and filled only at the very end, so a failed bake leaves no bytes behind.
  out.clear();
  if (!Finite(in.arenaCenter) || !std::isfinite(in.arenaSize) || in.arenaSize <= 0.f)
    return Fail(why, "arena centre and size must be finite, the size positive");
  if (!std::isfinite(in.margin) || in.margin < kMinMargin)
    return Fail(why, "margin must be at least " + std::to_string(kMinMargin));
  for (std::size_t i = 0; i < in.obstacles.size(); ++i) {
    const NavObstacle& o = in.obstacles[i];
    // A quaternion of almost no length describes no rotation, so it is refused along with
    // non-finite parts.
    const bool rotOk = std::isfinite(o.rotation.w) && std::isfinite(o.rotation.x) && std::isfinite(o.rotation.y) &&
                       std::isfinite(o.rotation.z) && glm::length(o.rotation) > 1e-6f;
    if (!Finite(o.position) || !Finite(o.scale) || !rotOk)
      return Fail(why, "obstacle " + std::to_string(i) + " has a non-finite position, rotation or scale");
  }

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = 45.f;
  // Sizes become whole cells, rounded against the agent: height and radius up, climb down. With
  // cells of 0.2, a radius of 0.5 becomes 3 cells and a climb of 0.5 becomes 2.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(12.f / s.cellSize);
  cfg.maxSimplificationError = 1.3f;
  // Region areas are counted in cells. With cells of 0.25, the minimum of 64 cells is 4 square
  // units.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  // Detour refuses a mesh whose polygons may have more vertices than this constant.
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = s.cellSize * 6.f;
  cfg.detailSampleMaxError = s.cellHeight;

  // Ground reaches past the margin by the agent radius (erosion takes that
  // back) and two cells (the ledge filter drops the outermost).
  const float reach = in.arenaSize * 0.5f + in.margin + s.agentRadius + 2.f * s.cellSize;
  // With size 40, margin 2, agent radius 0.5 and cells of 0.25, reach is 20 + 2 + 0.5 + 0.5 = 23
  // on each side of the centre.
  const Vector3 c = in.arenaCenter;
  const float bmin[3] = {c.x - reach, c.y - 1.f, c.z - reach};
  const float bmax[3] = {c.x + reach, c.y + s.agentHeight + 1.f, c.z + reach};
  rcVcopy(cfg.bmin, bmin);
  rcVcopy(cfg.bmax, bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Tested before the heightfield is allocated. With cells of 0.25, the limit is 1024 units a
  // side.
  if (cfg.width > 4096 || cfg.height > 4096) return Fail(why, "arena is too large for one tile");

  BakeContext ctx;
  auto recastFailed = [&](const char* step) {
    return Fail(why, std::string("Recast failed to ") + step + (ctx.lastError.empty() ? "" : ": " + ctx.lastError));
  };

  RecastPtr<rcHeightfield> hf(rcAllocHeightfield());
  if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return recastFailed("create the heightfield");
  // Two triangles sharing corners 0 and 2 form one flat square at the centre's height. Their areas
  // are set to walkable directly.
  const float ground[] = {bmin[0], c.y, bmin[2], bmin[0], c.y, bmax[2], bmax[0], c.y, bmax[2], bmax[0], c.y, bmin[2]};
  const int tris[] = {0, 1, 2, 0, 2, 3};
  const unsigned char areas[] = {RC_WALKABLE_AREA, RC_WALKABLE_AREA};
  if (!rcRasterizeTriangles(&ctx, ground, 4, tris, areas, 2, *hf, cfg.walkableClimb))
    return recastFailed("rasterise the ground");
  // This filter can make spans walkable again, so it must run before the ledge filter or it would
  // undo that one's work.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

  RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
    return recastFailed("build the compact heightfield");
  // The compact form replaces the heightfield, so its memory is released before the later stages
  // allocate theirs.
  hf.reset();
  for (const NavObstacle& o : in.obstacles) MarkObstacle(ctx, o, s, *chf);
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return recastFailed("erode by the agent radius");
  // Distances are measured to the edges of the walkable area, and regions are grown from those
  // distances, so both must follow the last change to the areas. The border size of 0 suits a
  // single tile with no neighbours.
  if (!rcBuildDistanceField(&ctx, *chf)) return recastFailed("build the distance field");
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return recastFailed("build regions");

  RecastPtr<rcContourSet> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    return recastFailed("build contours");
  RecastPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return recastFailed("build polygons");
  RecastPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return recastFailed("build the detail mesh");
  // Obstacles and erosion can use up all the ground; this gives a clearer reason than Detour's
  // refusal would.
  if (pmesh->npolys == 0) return Fail(why, "nothing is walkable");
  // Detour's standard query filter rejects a polygon with no flag bits, so walkable ones need a
  // flag before the tile is built.
  for (int i = 0; i < pmesh->npolys; ++i)
    pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? PathFinder::kWalkableFlag : 0;

  // These parameters only borrow the mesh arrays, so pmesh and dmesh must stay alive until the
  // tile data is created.
  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // Detour expects these three in world units, unlike the cell counts in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  // The tree lets box lookups skip groups of polygons; without it Detour tests each one in the
  // tile.
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return Fail(why, "Detour refused the polygon mesh");
  std::vector<std::vector<std::uint8_t>> tiles(1);
  // Detour allocated the block, so it is copied into our own vector and then returned through
  // dtFree.
  tiles[0].assign(data, data + size);
  dtFree(data);

  // One tile spans the whole mesh. Here tileHeight is its extent along z, not its vertical size.
  NavGraphData::Grid grid;
  rcVcopy(grid.origin, pmesh->bmin);
  grid.tileWidth = pmesh->bmax[0] - pmesh->bmin[0];
  grid.tileHeight = pmesh->bmax[2] - pmesh->bmin[2];
  out = NavGraphData::Write(grid, tiles);
  return true;
}

bool NavBaker::ParseJson(std::string_view text, NavBakeInput& out, std::string& why) {
  // Starts from defaults so that omitted optional keys do not keep values of an earlier call. On
  // failure, out may hold the parts read so far.
  out = NavBakeInput{};
  // The false turns exceptions off: malformed text yields a discarded value, tested next.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return Fail(why, "not a JSON object");
  // Accepts either a larger document with a "navigation" section or that section's content alone.
  const nlohmann::json& root = doc.contains("navigation") ? doc["navigation"] : doc;
  if (!root.is_object() || !root.contains("arena") || !root["arena"].is_object())
    return Fail(why, "missing the 'arena' object");
  const auto& arena = root["arena"];
  if (!ReadVector(arena, "center", out.arenaCenter, why, "arena: ")) return false;
  if (!arena.contains("size") || !arena["size"].is_number()) return Fail(why, "arena: 'size' must be a number");
  out.arenaSize = arena["size"].get<float>();
  if (!std::isfinite(out.arenaSize) || out.arenaSize <= 0.f) return Fail(why, "arena: 'size' must be positive");
  if (root.contains("margin")) {
    if (!root["margin"].is_number()) return Fail(why, "'margin' must be a number");
    out.margin = root["margin"].get<float>();
    if (!(out.margin >= kMinMargin)) return Fail(why, "'margin' must be at least " + std::to_string(kMinMargin));
  }
  if (!root.contains("obstacles")) return true;
  if (!root["obstacles"].is_array()) return Fail(why, "'obstacles' must be an array");
  for (std::size_t i = 0; i < root["obstacles"].size(); ++i) {
    const auto& j = root["obstacles"][i];
    const std::string where = "obstacle " + std::to_string(i) + ": ";
    if (!j.is_object()) return Fail(why, where + "must be an object");
    NavObstacle o;
    const std::string shape = j.contains("shape") && j["shape"].is_string() ? j["shape"].get<std::string>() : "";
    if (shape == "box") {
      o.shape = NavObstacle::Shape::Box;
    } else if (shape == "cylinder") {
      o.shape = NavObstacle::Shape::Cylinder;
    } else {
      return Fail(why, where + "'shape' must be \"box\" or \"cylinder\"");
    }
    if (!ReadVector(j, "position", o.position, why, where) || !ReadVector(j, "scale", o.scale, why, where))
      return false;
    if (j.contains("rotation")) {
      const auto& r = j["rotation"];
      // An empty array passes this test too; the size checks below then send it to the error.
      const bool numbers = r.is_array() && std::all_of(r.begin(), r.end(), [](const auto& e) { return e.is_number(); });
      if (numbers && r.size() == 3) {
        o.rotation = Euler(r[0].get<float>(), r[1].get<float>(), r[2].get<float>());
      } else if (numbers && r.size() == 4) {
        // The text has w last while the constructor takes it first, so [0, 0, 0, 1] becomes
        // Quaternion(1, 0, 0, 0), no rotation.
        o.rotation = Quaternion(r[3].get<float>(), r[0].get<float>(), r[1].get<float>(), r[2].get<float>());
        const float len = glm::length(o.rotation);
        if (!std::isfinite(len) || len < 1e-6f) return Fail(why, where + "'rotation' quaternion has no length");
        // Brought to unit length so that the rotation does not also resize the obstacle: [0, 0, 0,
        // 2] ends up the same as [0, 0, 0, 1].
        o.rotation = o.rotation / len;
      } else {
        return Fail(why, where + "'rotation' must be 3 Euler degrees or a quaternion [x, y, z, w]");
      }
    }
    out.obstacles.push_back(o);
  }
  return true;
}

}  // namespace Platform
