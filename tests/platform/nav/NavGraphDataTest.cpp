/*
 * Damages the bytes of a baked graph in known and random ways and checks that the path finder
 * refuses them with one log line and keeps no graph. Each test starts from the intact arena bytes
 * loaded in SetUp and works on copies. Get and Put patch values at byte offsets, TileLayout finds
 * the blocks inside the first tile, and Reseal renews the checksum so that a damage gets past it
 * to the deeper checks. A reseal must therefore be the last step of a damage. The final test
 * writes and reads back two tiles instead.
 */
#include <gtest/gtest.h>

#include <recastnavigation/DetourNavMesh.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <limits>

#include "NavTestSupport.h"
#include "platform/core/Random.h"
#include "platform/log/LogCapture.h"
#include "platform/nav/NavGraphData.h"

using namespace Platform;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Four bytes holding the tile's size sit between the file header and the tile's data, which is why
// some damages below patch the value at kHeaderSize itself.
constexpr std::size_t kTile = NavGraphData::kHeaderSize + 4;  // the first tile's data

// Rounds up to a multiple of four: 5 becomes 8, and 8 stays 8.
std::size_t Align4(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

// Copies the bytes out, because an offset into the buffer need not be aligned for T. The caller
// must keep at + sizeof(T) within the buffer.
template <class T>
T Get(const Bytes& b, std::size_t at) {
  T v;
  std::memcpy(&v, b.data() + at, sizeof v);
  return v;
}
// T decides how many bytes are overwritten, so callers name it explicitly instead of leaving it to
// the literal's type.
template <class T>
void Put(Bytes& b, std::size_t at, T v) {
  std::memcpy(b.data() + at, &v, sizeof v);
}

// A forged or unlucky damage: the checksum matches again.
void Reseal(Bytes& b) {
  // The sum at byte 16 covers everything after the file header, tile sizes included. Damage to the
  // header's own fields therefore needs no reseal.
  Put<std::uint32_t>(b, 16, NavGraphData::Checksum(std::span(b).subspan(NavGraphData::kHeaderSize)));
}

dtMeshHeader TileHeader(const Bytes& b) { return Get<dtMeshHeader>(b, kTile); }

// Offsets of the first tile's blocks, in Detour's layout.
struct Layout {
  std::size_t verts, polys, details, detailTris, bvTree;
};
// Adds up the block sizes in the order header, vertices, polygons, links, detail meshes, detail
// vertices, detail triangles, bounding-volume tree, each padded to four bytes. The counts come
// from the tile's header, so the offsets are right only while those counts are undamaged.
Layout TileLayout(const Bytes& b) {
  const dtMeshHeader h = TileHeader(b);
  Layout l{};
  l.verts = kTile + Align4(sizeof(dtMeshHeader));
  l.polys = l.verts + Align4(12 * std::size_t(h.vertCount));
  // The links have no field in Layout, but their space has to be stepped over to reach the detail
  // meshes.
  l.details = l.polys + Align4(sizeof(dtPoly) * h.polyCount) + Align4(sizeof(dtLink) * h.maxLinkCount);
  const std::size_t detailVerts = l.details + Align4(sizeof(dtPolyDetail) * h.detailMeshCount);
  l.detailTris = detailVerts + Align4(12 * std::size_t(h.detailVertCount));
  l.bvTree = l.detailTris + Align4(4 * std::size_t(h.detailTriCount));
  return l;
}

// The Detour header opens the tile, so an offsetof into dtMeshHeader can be added to kTile
// directly. The checksum is left stale.
template <class T>
void PutTileField(Bytes& b, std::size_t fieldOffset, T v) {
  Put<T>(b, kTile + fieldOffset, v);
}

struct Damage {
  const char* name;
  std::function<void(Bytes&)> apply;
  const char* expect;  // part of the log line
};

class NavGraphDataTest : public NavTest::NavFixture {
 protected:
  void SetUp() override {
    intact = NavTest::TestArenaBytes();
    // A missing file reads as an empty vector. Failing here keeps the test bodies from patching
    // offsets that do not exist.
    ASSERT_GT(intact.size(), 1000u);
  }
  Bytes intact;
};

TEST_F(NavGraphDataTest, DamagedBytesAreRefusedWithAClearLogLine) {
  const Damage damages[] = {
      {"empty", [](Bytes& b) { b.clear(); }, "truncated"},
      {"header cut short", [](Bytes& b) { b.erase(b.begin() + 30, b.end()); }, "truncated"},
      {"tile cut short", [](Bytes& b) { b.erase(b.end() - 64, b.end()); }, "truncated or padded"},
      {"a byte appended", [](Bytes& b) { b.push_back(0); }, "truncated or padded"},
      {"wrong magic", [](Bytes& b) { b[0] ^= 0xff; }, "wrong magic"},
      {"wrong version", [](Bytes& b) { Put<std::uint32_t>(b, 4, 2); }, "format version 2"},
      {"no tiles", [](Bytes& b) { Put<std::uint32_t>(b, 8, 0); }, "tile count out of range"},
      {"huge tile count", [](Bytes& b) { Put<std::uint32_t>(b, 8, 1000000); }, "tile count out of range"},
      {"tile count beyond the data", [](Bytes& b) { Put<std::uint32_t>(b, 8, 2); }, "tile 1: missing"},
      {"payload size field off", [](Bytes& b) { Put<std::uint32_t>(b, 12, Get<std::uint32_t>(b, 12) + 4); },
       "truncated or padded"},
      {"zero tile width", [](Bytes& b) { Put<float>(b, 32, 0.f); }, "invalid tile grid"},
      {"non-finite grid origin", [](Bytes& b) { Put<float>(b, 20, std::numeric_limits<float>::quiet_NaN()); },
       "invalid tile grid"},
      {"tile moved off its grid place", [](Bytes& b) { Put<float>(b, 20, Get<float>(b, 20) + 50.f); }, "off its place"},
      {"flipped byte in the Detour header", [](Bytes& b) { b[kTile + offsetof(dtMeshHeader, polyCount)] ^= 0x01; },
       "checksum"},
      {"flipped byte in the polygons", [](Bytes& b) { b[TileLayout(b).polys + 3] ^= 0x40; }, "checksum"},
      {"flipped last byte", [](Bytes& b) { b.back() ^= 0x80; }, "checksum"},
      // Damages that come with a matching checksum must still be caught.
      {"tile size beyond the bytes",
       [](Bytes& b) {
         // Claims eight bytes more than the file holds after the size field.
         Put<std::uint32_t>(b, NavGraphData::kHeaderSize, Get<std::uint32_t>(b, NavGraphData::kHeaderSize) + 8);
         Reseal(b);
       },
       "does not fit"},
      {"tile size short of its header's layout",
       [](Bytes& b) {
         // The bytes are all there, but the size is now eight less than the header's counts add up
         // to.
         Put<std::uint32_t>(b, NavGraphData::kHeaderSize, Get<std::uint32_t>(b, NavGraphData::kHeaderSize) - 8);
         Reseal(b);
       },
       "header describes"},
      {"Detour magic",
       [](Bytes& b) {
         PutTileField<int>(b, offsetof(dtMeshHeader, magic), 0x12345678);
         Reseal(b);
       },
       "wrong Detour magic"},
      {"Detour version",
       [](Bytes& b) {
         PutTileField<int>(b, offsetof(dtMeshHeader, version), 6);
         Reseal(b);
       },
       "Detour version 6"},
      {"polygon count raised",
       [](Bytes& b) {
         // The three counts rise together so that they still agree with each other, and only the
         // sum of the block sizes gives the damage away.
         const int polys = TileHeader(b).polyCount + 1;
         PutTileField<int>(b, offsetof(dtMeshHeader, polyCount), polys);
         PutTileField<int>(b, offsetof(dtMeshHeader, detailMeshCount), polys);
         PutTileField<int>(b, offsetof(dtMeshHeader, offMeshBase), polys);
         Reseal(b);
       },
       "header describes"},
      {"vertex count lowered",
       [](Bytes& b) {
         PutTileField<int>(b, offsetof(dtMeshHeader, vertCount), TileHeader(b).vertCount - 1);
         Reseal(b);
       },
       "header describes"},
      {"negative count",
       [](Bytes& b) {
         PutTileField<int>(b, offsetof(dtMeshHeader, detailTriCount), -5);
         Reseal(b);
       },
       "count out of range"},
      {"no link slots",
       [](Bytes& b) {
         // Zero slots also shrink the described layout, yet the expected text names the links, so
         // that check has to speak before the size comparison.
         PutTileField<int>(b, offsetof(dtMeshHeader, maxLinkCount), 0);
         Reseal(b);
       },
       "no link slots"},
      {"polygon vertex index out of range",
       [](Bytes& b) {
         Put<unsigned short>(b, TileLayout(b).polys + offsetof(dtPoly, verts), 0xfff0);
         Reseal(b);
       },
       "vertex out of range"},
      {"polygon neighbour out of range",
       [](Bytes& b) {
         // Detour marks a neighbour across a tile border with the bit 0x8000. With that bit clear,
         // 0x7000 reads as polygon 28671 of this same tile, far past its last.
         Put<unsigned short>(b, TileLayout(b).polys + offsetof(dtPoly, neis), 0x7000);
         Reseal(b);
       },
       "neighbour out of range"},
      {"polygon with nine vertices",
       [](Bytes& b) {
         // Detour polygons hold at most six vertices, so nine would run past the arrays in dtPoly.
         Put<unsigned char>(b, TileLayout(b).polys + offsetof(dtPoly, vertCount), 9);
         Reseal(b);
       },
       "bad vertex count"},
      {"non-finite vertex",
       [](Bytes& b) {
         Put<float>(b, TileLayout(b).verts, std::numeric_limits<float>::infinity());
         Reseal(b);
       },
       "non-finite vertices"},
      {"detail mesh base out of range",
       [](Bytes& b) {
         Put<unsigned int>(b, TileLayout(b).details + offsetof(dtPolyDetail, vertBase), 1000000);
         Reseal(b);
       },
       "detail data out of range"},
      {"detail triangle index out of range",
       [](Bytes& b) {
         // The first byte of a detail triangle is an index into the polygon's own vertices
         // followed by its detail vertices.
         Put<unsigned char>(b, TileLayout(b).detailTris, 200);
         Reseal(b);
       },
       "detail triangle out of range"},
      {"bounding-volume escape out of range",
       [](Bytes& b) {
         // A negative i tells Detour's tree walk how many nodes to skip, so this value would jump
         // a million nodes ahead.
         Put<int>(b, TileLayout(b).bvTree + offsetof(dtBVNode, i), -1000000);
         Reseal(b);
       },
       "bounding-volume node 0"},
  };
  LogCapture log;
  // The errors are expected, so they are kept off the console; the capture still counts them.
  Log::SetConsoleEnabled(false);
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    Bytes bytes = intact;
    d.apply(bytes);
    // Cleared for each damage, or the counts of exactly one would add up over the table.
    log.Clear();
    EXPECT_TRUE(PathFinder::AddGraphs(bytes).empty());
    EXPECT_EQ(PathFinder::GraphCount(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "PathFinder:: Refused graph bytes"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, d.expect), 1) << (log.Entries().empty() ? "" : log.Entries()[0].text);
  }
  Log::SetConsoleEnabled(true);
  // The bytes the damages started from are sound.
  EXPECT_EQ(PathFinder::AddGraphs(intact).size(), 1u);
}

// Random damage with a matching checksum: each result is either refused
// with a log line, or loads and answers queries without reading out of
// bounds (the sanitizers watch).
TEST_F(NavGraphDataTest, RandomResealedDamageNeverCrashes) {
  // A fixed seed repeats the same damages on each run, so a failing round can be reproduced.
  Random::InitState(12345);
  LogCapture log;
  Log::SetConsoleEnabled(false);
  std::vector<NavTest::Answer> answers;
  Seeker& seeker = MakeSeeker(answers);
  int refused = 0, loaded = 0;
  const int payload = static_cast<int>(intact.size() - NavGraphData::kHeaderSize);
  for (int round = 0; round < 300; ++round) {
    Bytes bytes = intact;
    // Range has to leave out its upper end: in the loop below, payload and 8 would be one past the
    // last byte and the last bit. So this gives 1 to 4 flips.
    const int flips = Random::Range(1, 5);
    for (int f = 0; f < flips; ++f)
      bytes[NavGraphData::kHeaderSize + Random::Range(0, payload)] ^=
          static_cast<std::uint8_t>(1u << Random::Range(0, 8));
    Reseal(bytes);
    log.Clear();
    const auto handles = PathFinder::AddGraphs(bytes);
    if (handles.empty()) {
      ++refused;
      EXPECT_EQ(log.Count(LogLevel::Error, "PathFinder:: Refused graph bytes"), 1);
      continue;
    }
    ++loaded;
    // The results are ignored, since damaged geometry has no right answer; the queries only have
    // to finish within bounds.
    for (const Vector3 p : {Vector3{0.f}, Vector3{10.f, 0.f, 10.f}, Vector3{-18.f, 0.f, 18.f}})
      PathFinder::GetNearest(p);
    // The list grows over all rounds, so each one waits for a single answer more than it found.
    const std::size_t before = answers.size();
    seeker.StartPath({-15.f, 0.f, 5.f}, {15.f, 0.f, -5.f});
    FramesUntil(answers, before + 1, 50);
    EXPECT_EQ(answers.size(), before + 1);
    EXPECT_TRUE(PathFinder::RemoveGraph(handles[0]));
  }
  Log::SetConsoleEnabled(true);
  EXPECT_EQ(refused + loaded, 300);
  // Both outcomes must occur, or the rounds would have tried only the refusal or only the queries.
  EXPECT_GT(refused, 0);
  EXPECT_GT(loaded, 0);
}

TEST_F(NavGraphDataTest, WriteAndReadRoundTripSeveralTiles) {
  NavGraphData::Contents one;
  std::string why;
  ASSERT_TRUE(NavGraphData::Read(intact, one, why)) << why;
  ASSERT_EQ(one.tiles.size(), 1u);
  // The same tile twice: the format carries it, Detour then refuses the
  // second one at the same grid place.
  const std::vector<std::uint8_t> tile(one.tiles[0].data, one.tiles[0].data + one.tiles[0].size);
  const std::vector<std::vector<std::uint8_t>> tiles{tile, tile};
  // Only tiles and grid go in; Write supplies the header, which Read then has to accept.
  const Bytes two = NavGraphData::Write(one.grid, tiles);
  NavGraphData::Contents back;
  ASSERT_TRUE(NavGraphData::Read(two, back, why)) << why;
  ASSERT_EQ(back.tiles.size(), 2u);
  EXPECT_EQ(back.tiles[1].size, tile.size());
  EXPECT_EQ(std::memcmp(back.tiles[1].data, tile.data(), tile.size()), 0);
  LogCapture log;
  Log::SetConsoleEnabled(false);
  EXPECT_TRUE(PathFinder::AddGraphs(two).empty());
  Log::SetConsoleEnabled(true);
  EXPECT_EQ(log.Count(LogLevel::Error, "place is taken"), 1);
  // The first tile was fine by itself, but a refused second one must leave no half-built graph.
  EXPECT_EQ(PathFinder::GraphCount(), 0);
}

}  // namespace
