#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Platform {

// The graph bytes of one navigation graph: a small header of our own followed
// by Detour tile data. Little-endian, 4-byte aligned blocks:
//
//   offset  size  field
//   0       4     magic "DNGR"
//   4       4     format version (kVersion)
//   8       4     tile count (1..kMaxTiles)
//   12      4     payload size: bytes after the header
//   16      4     FNV-1a checksum of the payload
//   20      12    tile grid origin (x, y, z)
//   32      8     tile width (x) and height (z)
//   40      4     reserved, 0
//   44            payload: per tile, its byte count (4 bytes) then Detour's
//                 tile data, padded with zeros to a multiple of 4
//
// Detour trusts tile data completely, so Read checks every count, size and
// index in it before anything reaches Detour.
class NavGraphData {
 public:
  static constexpr std::uint32_t kMagic = 0x52474E44u;  // "DNGR" read as little-endian
  static constexpr std::uint32_t kVersion = 1;
  static constexpr std::size_t kHeaderSize = 44;
  static constexpr std::uint32_t kMaxTiles = 256;

  struct Grid {
    float origin[3] = {0.f, 0.f, 0.f};
    float tileWidth = 0.f;
    float tileHeight = 0.f;
  };
  struct TileView {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
  };
  struct Contents {
    Grid grid;
    std::vector<TileView> tiles;  // point into the bytes given to Read
    int maxPolysPerTile = 0;
  };

  static std::vector<std::uint8_t> Write(const Grid& grid, std::span<const std::vector<std::uint8_t>> tiles);
  // Checks the header and each tile's structure. On failure returns false
  // and says why; nothing in `out` is meaningful then.
  static bool Read(std::span<const std::uint8_t> bytes, Contents& out, std::string& why);
  // Deep check of one Detour tile (its header counts against its length and
  // every index inside it). `data` must be 4-byte aligned.
  static bool ValidateTile(const std::uint8_t* data, std::size_t size, std::string& why);

  static std::uint32_t Checksum(std::span<const std::uint8_t> bytes);
};

}  // namespace Platform
