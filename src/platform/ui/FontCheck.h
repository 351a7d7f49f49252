#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace Platform {

// Checks a TrueType font before the rasteriser (stb_truetype, inside ImGui and
// behind RasterImage) is handed it. That rasteriser trusts the file: offsets
// and counts are followed unchecked, a composite glyph may name itself, a bad
// bounding box becomes a negative or enormous bitmap. The check reads, with
// every access bounded, what the rasteriser will read for the characters the
// game draws (U+0000 to U+00FF): the table directory, the header tables, the
// character map, each of those glyphs' outlines (components followed) and
// metrics, and the kerning pairs.
class FontCheck {
 public:
  static constexpr std::uint32_t LastCodepoint = 0xFF;
  // Empty when the font is fit to use; otherwise what is wrong with it.
  static std::string Problem(std::span<const std::uint8_t> font);
};

}  // namespace Platform
