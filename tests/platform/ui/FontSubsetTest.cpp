/*
 * Checks Platform::SubsetTrueType by giving it whole fonts from disk and reading both input and
 * output through stb_truetype. One test compares the cut font with the whole one: line metrics,
 * glyph numbers, advances and drawn pixels. The other damages copies of a font at chosen bytes and
 * expects an empty result with a matching reason in the error string. Both rest on small helpers
 * that walk the big-endian table directory by hand, so the damage lands in a known field.
 */
#include <gtest/gtest.h>
#include <stb_truetype.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ui/FontSubset.h"

namespace {

using Bytes = std::vector<unsigned char>;

// What the UI bakes: ImGui's default ranges.
const Platform::CodePointRange kDrawn[] = {{0x20, 0xFF}};
const char* const kFaces[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};

// A file that cannot be opened gives an empty vector, not an error, so each test asserts a minimum
// size before it parses anything.
Bytes ReadFont(const std::string& file) {
  std::ifstream in("/usr/share/fonts/truetype/dejavu/" + file, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// TrueType numbers are stored high byte first, so bytes 0x01 0x02 read as 258. There is no bounds
// check: at + 1 must lie inside the buffer.
std::uint32_t U16(const Bytes& b, std::size_t at) { return static_cast<std::uint32_t>(b[at] << 8 | b[at + 1]); }
std::uint32_t U32(const Bytes& b, std::size_t at) { return U16(b, at) << 16 | U16(b, at + 2); }
void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<unsigned char>(v >> 8);
  b[at + 1] = static_cast<unsigned char>(v);
}

// Where the table's directory record stands.
std::size_t RecordOf(const Bytes& font, const char* tag) {
  // The table count stands at byte 4, and the 16-byte records start at byte 12, each beginning
  // with its four-letter tag.
  for (std::size_t i = 0, n = U16(font, 4); i < n; ++i)
    if (std::string(reinterpret_cast<const char*>(&font[12 + 16 * i]), 4) == tag) return 12 + 16 * i;
  // Zero can mean "not found" because the first record starts at byte 12.
  return 0;
}
// The table's file offset stands 8 bytes into its record. The tag must be present, since a zero
// from RecordOf is not told apart here.
std::size_t TableAt(const Bytes& font, const char* tag) { return U32(font, RecordOf(font, tag) + 8); }

// Where a glyph's outline starts, read the way the font's rasteriser reads it.
std::size_t OutlineAt(const stbtt_fontinfo& f, int glyph, const Bytes& font) {
  const std::size_t loca = static_cast<std::size_t>(f.loca);
  // The short loca format stores half the offset in 16 bits, hence the doubling; the long one
  // stores the full offset in 32 bits.
  const std::size_t offset = f.indexToLocFormat == 0 ? 2 * U16(font, loca + 2 * static_cast<std::size_t>(glyph))
                                                     : U32(font, loca + 4 * static_cast<std::size_t>(glyph));
  return static_cast<std::size_t>(f.glyf) + offset;
}
// An outline starts with a signed contour count, which is negative for a glyph built from other
// glyphs, so the top bit tells. The empty check must come first: an empty glyph has no outline of
// its own, and the bytes at its offset would belong to something else.
bool IsComposite(const stbtt_fontinfo& f, int glyph, const Bytes& font) {
  return !stbtt_IsGlyphEmpty(&f, glyph) && (U16(font, OutlineAt(f, glyph, font)) & 0x8000) != 0;
}

// Equality covers size, placement and every pixel, so one differing byte counts as a different
// drawing.
struct Drawn {
  int width = 0, height = 0, x = 0, y = 0;
  Bytes pixels;
  bool operator==(const Drawn&) const = default;
};
Drawn Draw(const stbtt_fontinfo& f, int codePoint, float pixels) {
  Drawn d;
  const float scale = stbtt_ScaleForPixelHeight(&f, pixels);
  unsigned char* bitmap = stbtt_GetCodepointBitmap(&f, scale, scale, codePoint, &d.width, &d.height, &d.x, &d.y);
  // A character without ink, such as the space, yields a null bitmap; the pixels then stay empty
  // and two such drawings still compare equal.
  if (bitmap) d.pixels.assign(bitmap, bitmap + d.width * d.height);
  stbtt_FreeBitmap(bitmap, nullptr);
  return d;
}

TEST(FontSubsetTest, TheKeptCharactersMeasureAndDrawExactlyAsInTheWholeFont) {
  for (const char* face : kFaces) {
    SCOPED_TRACE(face);
    const Bytes whole = ReadFont(face);
    ASSERT_GT(whole.size(), 100000u);
    std::string error;
    const Bytes cut = Platform::SubsetTrueType(whole, kDrawn, error);
    ASSERT_FALSE(cut.empty()) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_LT(cut.size(), whole.size() / 5);

    stbtt_fontinfo a{}, b{};
    // stb_truetype keeps a pointer to the bytes instead of copying them, so whole and cut must
    // outlive a and b.
    ASSERT_TRUE(stbtt_InitFont(&a, whole.data(), 0));
    ASSERT_TRUE(stbtt_InitFont(&b, cut.data(), 0));
    int ascentA, descentA, gapA, ascentB, descentB, gapB;
    stbtt_GetFontVMetrics(&a, &ascentA, &descentA, &gapA);
    stbtt_GetFontVMetrics(&b, &ascentB, &descentB, &gapB);
    EXPECT_EQ(ascentA, ascentB);
    EXPECT_EQ(descentA, descentB);
    EXPECT_EQ(gapA, gapB);

    int composites = 0;
    for (int c = 0x20; c <= 0xFF; ++c) {
      const int glyph = stbtt_FindGlyphIndex(&a, c);
      ASSERT_EQ(stbtt_FindGlyphIndex(&b, c), glyph) << c;
      int advanceA, bearingA, advanceB, bearingB;
      stbtt_GetCodepointHMetrics(&a, c, &advanceA, &bearingA);
      stbtt_GetCodepointHMetrics(&b, c, &advanceB, &bearingB);
      EXPECT_EQ(advanceA, advanceB) << c;
      EXPECT_EQ(bearingA, bearingB) << c;
      EXPECT_TRUE(Draw(a, c, 40.f) == Draw(b, c, 40.f)) << "U+" << std::hex << c << " is drawn differently";
      composites += IsComposite(a, glyph, whole) ? 1 : 0;
    }
    // Accented letters are built from parts, which must come along.
    EXPECT_GT(composites, 10);

    // Beyond the kept ranges glyphs keep their numbers but draw nothing.
    const int zhe = stbtt_FindGlyphIndex(&a, 0x0416);
    // Glyph 0 stands for a missing character. Without this check the next comparison could pass
    // because neither font knows the letter.
    ASSERT_GT(zhe, 0);
    EXPECT_EQ(stbtt_FindGlyphIndex(&b, 0x0416), zhe);
    EXPECT_FALSE(stbtt_IsGlyphEmpty(&a, zhe));
    EXPECT_TRUE(stbtt_IsGlyphEmpty(&b, zhe));
  }
}

TEST(FontSubsetTest, ADamagedFontIsRefusedWithTheReason) {
  const Bytes whole = ReadFont(kFaces[0]);
  ASSERT_GT(whole.size(), 100000u);
  stbtt_fontinfo info{};
  ASSERT_TRUE(stbtt_InitFont(&info, whole.data(), 0));
  int composite = 0;
  // Stops at the first character built from parts; 0 means none was found.
  for (int c = 0x20; c <= 0xFF && !composite; ++c)
    if (IsComposite(info, stbtt_FindGlyphIndex(&info, c), whole)) composite = stbtt_FindGlyphIndex(&info, c);
  ASSERT_GT(composite, 0);
  const int letterA = stbtt_FindGlyphIndex(&info, 'A');

  // Each damage function edits its own copy in place. Offsets taken from info stay valid there
  // because the cases using them leave the font's size and layout alone. Byte 50 of head holds the
  // loca format. A composite outline has a 10-byte header and 2 bytes of flags before its first
  // part's glyph number, hence the + 12, and 0xFFFF there is the 65535 in the expected reason.
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
    const char* reason;
  } cases[] = {
      {"empty", [](Bytes& f) { f.clear(); }, "too short for a font"},
      {"cut inside its directory", [](Bytes& f) { f.resize(100); }, "runs past the end of the file"},
      {"cut inside a table", [](Bytes& f) { f.resize(f.size() / 2); }, "runs past the end of the file"},
      {"outlines of another kind", [](Bytes& f) { f[0] = 'O', f[1] = 'T', f[2] = 'T', f[3] = 'O'; },
       "without TrueType outlines"},
      {"no character map", [](Bytes& f) { f[RecordOf(f, "cmap")] = 'x'; }, "no cmap table"},
      {"an unknown loca format", [](Bytes& f) { Put16(f, TableAt(f, "head") + 50, 7); }, "no known loca format"},
      {"an outline past its table",
       [&](Bytes& f) {
         // The loca entry after a glyph's own marks where its outline ends, so raising entry
         // letterA + 1 stretches the letter beyond the table. In the long format only the upper
         // half is overwritten, which already gives at least 0x7FFF0000.
         const std::size_t loca = TableAt(f, "loca"), at = loca + 4 * static_cast<std::size_t>(letterA + 1);
         if (info.indexToLocFormat == 0)
           Put16(f, loca + 2 * static_cast<std::size_t>(letterA + 1), 0xFFFF);
         else
           Put16(f, at, 0x7FFF);
       },
       "lies outside the glyf table"},
      {"a part that is not there", [&](Bytes& f) { Put16(f, OutlineAt(info, composite, f) + 12, 0xFFFF); },
       "is built from glyph 65535"},
  };
  for (const Case& c : cases) {
    Bytes font = whole;
    c.damage(font);
    std::string error;
    const Bytes cut = Platform::SubsetTrueType(font, kDrawn, error);
    EXPECT_TRUE(cut.empty()) << c.what;
    // Only a part of the message has to match, so its remaining wording may change freely.
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
