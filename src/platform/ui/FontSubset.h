#pragma once
#include <span>
#include <string>
#include <vector>

namespace Platform {

struct CodePointRange {
  char32_t first = 0;
  char32_t last = 0;
};

// A smaller TrueType font that draws the kept code points exactly as the
// original does. Their glyphs, and the glyphs composite ones are built from,
// keep their outlines and their numbers; every other glyph is left empty, and
// the tables a rasteriser without hinting or shaping never reads (hinting
// programs, kerning, substitutions, glyph names) are dropped. Returns the new
// font, or nothing with `error` saying why the data is not a font it can read.
std::vector<unsigned char> SubsetTrueType(std::span<const unsigned char> font, std::span<const CodePointRange> keep,
                                          std::string& error);

}  // namespace Platform
