/*
 * Packs Detour navigation mesh tiles into one block of bytes and checks such a block before its
 * tiles are used. Write puts size-prefixed tiles behind a fixed header, and Read walks the same
 * layout back, refusing it at the first mismatch. Read goes no deeper than each tile's header;
 * ValidateTile repeats that header check and then follows the indices inside the tile's body. A
 * caller that needs the body checked must therefore call ValidateTile itself for each tile. The
 * tiles Read reports point into the bytes it was given, so those bytes must stay in place while
 * the tiles are in use.
 */
#include "platform/nav/NavGraphData.h"

#include <recastnavigation/DetourNavMesh.h>

#include <bit>
#include <cmath>
#include <cstring>

namespace Platform {
namespace {

static_assert(std::endian::native == std::endian::little, "graph bytes are little-endian");

constexpr std::int64_t kMaxCount = 1 << 20;  // far above any arena, far below overflow

// Copies through memcpy because the offset may not be aligned for a 32-bit load. The caller must
// have checked that 4 bytes are there.
std::uint32_t ReadU32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
float ReadF32(const std::uint8_t* p) {
  float v;
  std::memcpy(&v, p, 4);
  return v;
}
// Overwrites in place and never grows the vector, so it must already reach at + 4.
void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) { std::memcpy(out.data() + at, &v, 4); }
void PutF32(std::vector<std::uint8_t>& out, std::size_t at, float v) { std::memcpy(out.data() + at, &v, 4); }

// Rounds up to a multiple of 4: 5 becomes 8, 8 stays 8. Working in 64 bits keeps a size near the
// 32-bit limit from wrapping to a small number.
constexpr std::uint64_t Align4(std::uint64_t n) { return (n + 3) & ~std::uint64_t{3}; }

bool Finite(const float* v, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}

// Byte count Detour's addTile lays out for a header's counts.
std::uint64_t TileLayoutSize(const dtMeshHeader& h) {
  return Align4(sizeof(dtMeshHeader)) + Align4(sizeof(float) * 3 * std::uint64_t(h.vertCount)) +
         Align4(sizeof(dtPoly) * std::uint64_t(h.polyCount)) + Align4(sizeof(dtLink) * std::uint64_t(h.maxLinkCount)) +
         Align4(sizeof(dtPolyDetail) * std::uint64_t(h.detailMeshCount)) +
         Align4(sizeof(float) * 3 * std::uint64_t(h.detailVertCount)) + Align4(4 * std::uint64_t(h.detailTriCount)) +
         Align4(sizeof(dtBVNode) * std::uint64_t(h.bvNodeCount)) +
         Align4(sizeof(dtOffMeshConnection) * std::uint64_t(h.offMeshConCount));
}

// The text is taken by value, so it may be built from the old reason, as Read does when it puts
// the tile's name in front.
bool GraphFail(std::string& why, std::string text) {
  why = std::move(text);
  return false;
}

// Checks what can be checked from a tile's header alone.
bool CheckTileHeader(const dtMeshHeader& h, std::size_t size, std::string& why) {
  if (h.magic != DT_NAVMESH_MAGIC) return GraphFail(why, "tile has a wrong Detour magic");
  if (h.version != DT_NAVMESH_VERSION)
    return GraphFail(why, "tile has Detour version " + std::to_string(h.version) + ", expected " +
                              std::to_string(DT_NAVMESH_VERSION));
  // These limits come before any size arithmetic: a negative count would turn into a huge unsigned
  // one in TileLayoutSize.
  const std::int64_t counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                                 h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
  for (std::int64_t c : counts)
    if (c < 0 || c > kMaxCount) return GraphFail(why, "tile has a count out of range (" + std::to_string(c) + ")");
  if (h.polyCount < 1) return GraphFail(why, "tile has no polygons");
  if (h.vertCount < 3) return GraphFail(why, "tile has fewer than 3 vertices");
  if (h.maxLinkCount < 1) return GraphFail(why, "tile has no link slots");
  // Off-mesh polygons follow the ground ones, so with none of them their base equals the polygon
  // count.
  if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount)
    return GraphFail(why, "tile has off-mesh connections, which graphs never hold");
  // ValidateTile looks up detail data by polygon number, which needs one entry per polygon.
  if (h.detailMeshCount != h.polyCount) return GraphFail(why, "tile detail mesh count differs from its polygon count");
  if (h.layer < 0) return GraphFail(why, "tile has a negative layer");
  const float floats[] = {h.walkableHeight, h.walkableRadius, h.walkableClimb, h.bvQuantFactor};
  // NaN compares false with everything and would slip through the range checks below, so it is
  // refused first.
  if (!Finite(floats, 4) || !Finite(h.bmin, 3) || !Finite(h.bmax, 3))
    return GraphFail(why, "tile has non-finite header values");
  if (h.walkableHeight < 0.f || h.walkableRadius < 0.f || h.walkableClimb < 0.f || h.bvQuantFactor <= 0.f)
    return GraphFail(why, "tile has negative agent or quantisation values");
  // With a quantisation factor of 4, for example, an axis may span at most 65535 / 4 = 16383.75
  // units.
  for (int k = 0; k < 3; ++k) {
    if (h.bmin[k] > h.bmax[k]) return GraphFail(why, "tile bounds are inverted");
    // Detour quantises query boxes into 16 bits with this factor.
    if ((h.bmax[k] - h.bmin[k]) * h.bvQuantFactor > 65535.f)
      return GraphFail(why, "tile bounds overflow its quantisation");
  }
  // An exact match is what lets ValidateTile step from section to section without testing the end
  // of the data each time.
  const std::uint64_t expected = TileLayoutSize(h);
  if (expected != size)
    return GraphFail(
        why, "tile data is " + std::to_string(size) + " bytes but its header describes " + std::to_string(expected));
  return true;
}

}  // namespace

// 32-bit FNV-1a: xor first, then multiply, wrapping modulo 2^32. Changing either constant or the
// order makes Read refuse graphs already stored.
std::uint32_t NavGraphData::Checksum(std::span<const std::uint8_t> bytes) {
  std::uint32_t h = 2166136261u;
  for (std::uint8_t b : bytes) {
    h ^= b;
    h *= 16777619u;
  }
  return h;
}

std::vector<std::uint8_t> NavGraphData::Write(const Grid& grid, std::span<const std::vector<std::uint8_t>> tiles) {
  // The payload counts prefixes and padding too: a 10-byte tile takes 4 + 12 = 16 bytes. The
  // buffer starts zeroed, so padding is zero and equal input gives equal bytes.
  std::size_t payload = 0;
  for (auto& t : tiles) payload += 4 + Align4(t.size());
  std::vector<std::uint8_t> out(kHeaderSize + payload, 0);
  std::size_t at = kHeaderSize;
  for (auto& t : tiles) {
    PutU32(out, at, static_cast<std::uint32_t>(t.size()));
    if (!t.empty()) std::memcpy(out.data() + at + 4, t.data(), t.size());
    at += 4 + Align4(t.size());
  }
  PutU32(out, 0, kMagic);
  PutU32(out, 4, kVersion);
  PutU32(out, 8, static_cast<std::uint32_t>(tiles.size()));
  PutU32(out, 12, static_cast<std::uint32_t>(payload));
  // The tiles must be in place by now, since the checksum covers all that follows the header,
  // padding included. The header's own fields are outside it.
  PutU32(out, 16, Checksum(std::span(out).subspan(kHeaderSize)));
  for (int k = 0; k < 3; ++k) PutF32(out, 20 + 4 * k, grid.origin[k]);
  PutF32(out, 32, grid.tileWidth);
  PutF32(out, 36, grid.tileHeight);
  return out;
}

bool NavGraphData::Read(std::span<const std::uint8_t> bytes, Contents& out, std::string& why) {
  // Old contents are dropped at once. After a failure the result may hold the tiles accepted so
  // far, so it counts only when true is returned.
  out = Contents{};
  if (bytes.size() < kHeaderSize)
    return GraphFail(why, "graph bytes are truncated (" + std::to_string(bytes.size()) + " bytes, header needs " +
                              std::to_string(kHeaderSize) + ")");
  const std::uint8_t* p = bytes.data();
  if (ReadU32(p) != kMagic) return GraphFail(why, "graph bytes have a wrong magic");
  const std::uint32_t version = ReadU32(p + 4);
  if (version != kVersion)
    return GraphFail(
        why, "graph bytes have format version " + std::to_string(version) + ", expected " + std::to_string(kVersion));
  const std::uint32_t tileCount = ReadU32(p + 8);
  if (tileCount < 1 || tileCount > kMaxTiles)
    return GraphFail(why, "graph bytes have a tile count out of range (" + std::to_string(tileCount) + ")");
  const std::uint64_t payload = ReadU32(p + 12);
  // The size test above keeps this subtraction from wrapping.
  if (payload != bytes.size() - kHeaderSize)
    return GraphFail(why, "graph bytes are " + std::to_string(bytes.size()) + " long but the header describes " +
                              std::to_string(kHeaderSize + payload) + " (truncated or padded)");
  if (ReadU32(p + 16) != Checksum(bytes.subspan(kHeaderSize))) return GraphFail(why, "graph bytes fail their checksum");
  for (int k = 0; k < 3; ++k) out.grid.origin[k] = ReadF32(p + 20 + 4 * k);
  out.grid.tileWidth = ReadF32(p + 32);
  out.grid.tileHeight = ReadF32(p + 36);
  if (!Finite(out.grid.origin, 3) || !std::isfinite(out.grid.tileWidth) || !std::isfinite(out.grid.tileHeight) ||
      out.grid.tileWidth <= 0.f || out.grid.tileHeight <= 0.f)
    return GraphFail(why, "graph bytes have an invalid tile grid");

  std::uint64_t at = kHeaderSize;
  for (std::uint32_t i = 0; i < tileCount; ++i) {
    const std::string tileName = "tile " + std::to_string(i) + ": ";
    if (at + 4 > bytes.size()) return GraphFail(why, tileName + "missing (bytes end early)");
    const std::uint64_t size = ReadU32(p + at);
    at += 4;
    if (size < sizeof(dtMeshHeader) || at + Align4(size) > bytes.size())
      return GraphFail(why, tileName + "size field " + std::to_string(size) + " does not fit the bytes");
    // Copied out because the tile may start at an address unsuited to the struct.
    dtMeshHeader h;
    std::memcpy(&h, p + at, sizeof h);
    if (!CheckTileHeader(h, size, why)) return GraphFail(why, tileName + why);
    // A tile's y counts along world z. With origin 0, width 32 and x = 2 the tile must start at
    // 64, give or take 0.01 + 0.032 = 0.042.
    const float expectX = out.grid.origin[0] + float(h.x) * out.grid.tileWidth;
    const float expectZ = out.grid.origin[2] + float(h.y) * out.grid.tileHeight;
    const float tolerance = 0.01f + 0.001f * out.grid.tileWidth;
    if (std::fabs(h.bmin[0] - expectX) > tolerance || std::fabs(h.bmin[2] - expectZ) > tolerance)
      return GraphFail(why, tileName + "lies off its place in the tile grid");
    if (h.polyCount > out.maxPolysPerTile) out.maxPolysPerTile = h.polyCount;
    out.tiles.push_back({p + at, static_cast<std::size_t>(size)});
    at += Align4(size);
  }
  if (at != bytes.size()) return GraphFail(why, "graph bytes have trailing data after the last tile");
  return true;
}

// Reads the tile in place, so data must be aligned for Detour's structs.
bool NavGraphData::ValidateTile(const std::uint8_t* data, std::size_t size, std::string& why) {
  if (size < sizeof(dtMeshHeader)) return GraphFail(why, "tile is shorter than its header");
  const auto* h = reinterpret_cast<const dtMeshHeader*>(data);
  if (!CheckTileHeader(*h, size, why)) return false;

  // The same layout addTile computes.
  const std::uint8_t* d = data + Align4(sizeof(dtMeshHeader));
  const auto* verts = reinterpret_cast<const float*>(d);
  d += Align4(sizeof(float) * 3 * std::size_t(h->vertCount));
  const auto* polys = reinterpret_cast<const dtPoly*>(d);
  d += Align4(sizeof(dtPoly) * std::size_t(h->polyCount));
  d += Align4(sizeof(dtLink) * std::size_t(h->maxLinkCount));  // rebuilt by Detour on load
  const auto* details = reinterpret_cast<const dtPolyDetail*>(d);
  d += Align4(sizeof(dtPolyDetail) * std::size_t(h->detailMeshCount));
  const auto* detailVerts = reinterpret_cast<const float*>(d);
  d += Align4(sizeof(float) * 3 * std::size_t(h->detailVertCount));
  const auto* detailTris = d;
  d += Align4(4 * std::size_t(h->detailTriCount));
  const auto* bvTree = reinterpret_cast<const dtBVNode*>(d);

  if (!Finite(verts, 3 * h->vertCount)) return GraphFail(why, "tile has non-finite vertices");
  if (!Finite(detailVerts, 3 * h->detailVertCount)) return GraphFail(why, "tile has non-finite detail vertices");

  for (int i = 0; i < h->polyCount; ++i) {
    const dtPoly& poly = polys[i];
    const std::string at = "tile polygon " + std::to_string(i) + " ";
    if (poly.getType() != DT_POLYTYPE_GROUND) return GraphFail(why, at + "is not a ground polygon");
    if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON)
      return GraphFail(why, at + "has a bad vertex count");
    for (int k = 0; k < poly.vertCount; ++k) {
      if (poly.verts[k] >= h->vertCount) return GraphFail(why, at + "indexes a vertex out of range");
      // Without the external flag, 0 means no neighbour and n means polygon n - 1: among 10
      // polygons 10 is accepted, 11 is not. With the flag, the low byte is a side from 0 to 7 and
      // the bits between must be clear.
      const unsigned short n = poly.neis[k];
      if (n & DT_EXT_LINK) {
        if ((n & 0x7f00) != 0 || (n & 0xff) >= 8) return GraphFail(why, at + "has a bad portal direction");
      } else if (n != 0 && n - 1 >= h->polyCount) {
        return GraphFail(why, at + "names a neighbour out of range");
      }
    }
    const dtPolyDetail& pd = details[i];
    // The sums are 64-bit so that a large base cannot wrap back into range.
    if (std::uint64_t(pd.vertBase) + pd.vertCount > std::uint64_t(h->detailVertCount) ||
        std::uint64_t(pd.triBase) + pd.triCount > std::uint64_t(h->detailTriCount))
      return GraphFail(why, at + "has detail data out of range");
    for (int t = 0; t < pd.triCount; ++t) {
      const std::uint8_t* tri = detailTris + 4 * (std::size_t(pd.triBase) + t);
      // Numbers below the polygon's vertex count mean its own corners, the rest its detail
      // vertices: 4 corners and 2 detail vertices allow 0 to 5. The fourth byte holds flags, not
      // an index.
      for (int k = 0; k < 3; ++k)
        if (tri[k] >= poly.vertCount + pd.vertCount) return GraphFail(why, at + "has a detail triangle out of range");
    }
  }
  for (int j = 0; j < h->bvNodeCount; ++j) {
    const int i = bvTree[j].i;
    // A leaf holds a polygon number; a negative value is the distance to skip when the node's box
    // misses. Landing exactly on the node count ends the walk: of 7 nodes, node 4 may hold -3 but
    // not -4.
    if (i >= 0 ? i >= h->polyCount : (std::int64_t(j) - std::int64_t(i) > h->bvNodeCount))
      return GraphFail(why, "tile bounding-volume node " + std::to_string(j) + " points out of range");
  }
  return true;
}

}  // namespace Platform
