/*
 * Walks a TrueType file in the order its parts depend on one another and throws at the first thing
 * that does not hold; the public entry turns that throw into a message. The table directory is
 * bounded first, so later code can read its entries directly. The header tables then give the
 * counts that size the glyph offsets, and the character map is chosen. Only after that are
 * characters turned into glyphs and their outlines walked, since both steps rely on those fields
 * being filled in.
 */
#include "platform/ui/FontCheck.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace Platform {
namespace {

// Carries a verdict about the font. Having its own type lets the public entry catch these and let
// other exceptions, such as a failed allocation, pass through.
struct Bad : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Serves one run over one font: Run fills the fields from top to bottom, and the other methods
// read what it has already stored.
class Checker {
 public:
  explicit Checker(std::span<const std::uint8_t> f) : _f(f) {}

  void Run() {
    Need(0, 12, "the table directory");
    const std::uint32_t version = U32(0);
    if (version != 0x00010000u && version != 0x74727565u) throw Bad("not a TrueType font");
    const std::uint32_t tables = U16(4);
    Need(12, 16ull * tables, "the table directory");
    // Every entry is bounded here, whatever its tag, so an offset checked against a table's length
    // later also lies inside the file.
    for (std::uint32_t i = 0; i < tables; ++i) {
      const std::uint64_t at = 12 + 16ull * i;
      Need(U32(at + 8), U32(at + 12), "a table");
    }
    // The minimum lengths cover the fixed fields read below, such as the two bytes at offset 50 of
    // a 54-byte head. Tables with a minimum of 0 are measured later, once the glyph counts are
    // known.
    cmap = Table("cmap", 4);
    head = Table("head", 54);
    hhea = Table("hhea", 36);
    hmtx = Table("hmtx", 0);
    maxp = Table("maxp", 6);
    loca = Table("loca", 0);
    glyf = Table("glyf", 0);
    unitsPerEm = U16(head.at + 18);
    if (unitsPerEm < 16 || unitsPerEm > 16384) throw Bad("units per em out of range");
    const std::uint32_t locFormat = U16(head.at + 50);
    if (locFormat > 1) throw Bad("unknown glyph location format");
    glyphs = U16(maxp.at + 4);
    if (glyphs == 0) throw Bad("no glyphs");
    // Descent is normally negative: 800 and -200 give a line height of 1000.
    const int ascent = S16(hhea.at + 4), descent = S16(hhea.at + 6);
    if (ascent - descent <= 0) throw Bad("no line height");
    hMetrics = U16(hhea.at + 34);
    if (hMetrics == 0 || hMetrics > glyphs) throw Bad("bad count of horizontal metrics");
    // The first hMetrics glyphs take four bytes each and the rest two: 10 glyphs with 4 full
    // metrics need 16 + 12 = 28 bytes.
    if (hmtx.length < 4ull * hMetrics + 2ull * (glyphs - hMetrics)) throw Bad("horizontal metrics cut short");
    const std::uint32_t entry = locFormat ? 4 : 2;
    // There is one entry more than there are glyphs, because a glyph ends where the next one
    // starts and the last needs an end too.
    if (loca.length < entry * (glyphs + 1ull)) throw Bad("glyph locations cut short");
    offsets.resize(glyphs + 1u);
    for (std::uint32_t g = 0; g <= glyphs; ++g) {
      // The short format stores half the byte offset, so a stored 50 means byte 100.
      offsets[g] = locFormat ? U32(loca.at + 4ull * g) : 2u * U16(loca.at + 2ull * g);
      // Rising offsets that stay within glyf let Glyph subtract start from end without wrapping
      // below zero.
      if ((g && offsets[g] < offsets[g - 1]) || offsets[g] > glyf.length) throw Bad("glyph locations out of order");
    }
    FindIndexMap();
    for (std::uint32_t cp = 0; cp <= FontCheck::LastCodepoint; ++cp) {
      const std::uint32_t g = GlyphIndex(cp);
      if (g == 0) continue;
      // Must come before Glyph, which reads offsets[g + 1]; the map's numbers are not otherwise
      // held to the glyph count.
      if (g >= glyphs) throw Bad("character " + std::to_string(cp) + " maps past the glyphs");
      Glyph(g, 0);
    }
    Kerning();
  }

 private:
  struct Span {
    std::uint64_t at = 0, length = 0;
  };

  // Compares by subtraction so that a huge offset plus length cannot wrap round. In a 100-byte
  // file, 20 bytes at 90 fail because only 10 remain.
  void Need(std::uint64_t at, std::uint64_t n, const char* what) const {
    if (at > _f.size() || n > _f.size() - at) throw Bad(std::string(what) + " lies outside the file");
  }
  std::uint32_t U8(std::uint64_t at) const {
    Need(at, 1, "a value");
    return _f[at];
  }
  std::uint32_t U16(std::uint64_t at) const {
    Need(at, 2, "a value");
    return (std::uint32_t{_f[at]} << 8) | _f[at + 1];
  }
  // Reads the 16 bits as two's complement, so 0xFF38 becomes -200.
  int S16(std::uint64_t at) const { return static_cast<std::int16_t>(U16(at)); }
  std::uint32_t U32(std::uint64_t at) const { return (U16(at) << 16) | U16(at + 2); }

  // The first table of that tag, as the rasteriser finds it.
  Span Table(const char* tag, std::uint64_t minLength) const {
    const std::uint32_t tables = U16(4);
    for (std::uint32_t i = 0; i < tables; ++i) {
      const std::uint64_t at = 12 + 16ull * i;
      // Reads without Need, which holds only because Run has already bounded the whole directory.
      if (_f[at] == tag[0] && _f[at + 1] == tag[1] && _f[at + 2] == tag[2] && _f[at + 3] == tag[3]) {
        Span s{U32(at + 8), U32(at + 12)};
        if (s.length < minLength) throw Bad(std::string("table ") + tag + " too short");
        return s;
      }
    }
    throw Bad(std::string("no ") + tag + " table");
  }

  // The last Unicode map of the directory, as the rasteriser picks it.
  void FindIndexMap() {
    const std::uint32_t n = U16(cmap.at + 2);
    if (4 + 8ull * n > cmap.length) throw Bad("character map directory cut short");
    // Zero stands for "none found yet". A later match overwrites an earlier one, which is what
    // makes the last map win.
    indexMap = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
      const std::uint64_t record = cmap.at + 4 + 8ull * i;
      const std::uint32_t platform = U16(record), encoding = U16(record + 2);
      if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
        if (U32(record + 4) >= cmap.length) throw Bad("character map outside its table");
        indexMap = cmap.at + U32(record + 4);
      }
    }
    if (!indexMap) throw Bad("no Unicode character map");
    format = U16(indexMap);
    if (format != 0 && format != 4 && format != 6 && format != 12 && format != 13)
      throw Bad("character map format " + std::to_string(format) + " is not supported");
    if (format == 4) {
      // The file stores twice the segment count, which is also the byte size of each of the four
      // segment arrays.
      const std::uint32_t segX2 = U16(indexMap + 6);
      if (segX2 == 0 || segX2 % 2) throw Bad("bad character map segments");
      // Finds the largest power of two that fits. For segX2 = 10, range goes 2, 4, 8 and selector
      // ends at 2, so the file must hold 8, 2 and 2.
      std::uint32_t range = 2;
      int selector = 0;
      while (range * 2 <= segX2) range *= 2, ++selector;
      // The binary search walks by these; from the file, they must be the true ones.
      if (U16(indexMap + 8) != range || U16(indexMap + 10) != static_cast<std::uint32_t>(selector) ||
          U16(indexMap + 12) != segX2 - range)
        throw Bad("bad character map search parameters");
      // The 14-byte header, four arrays of segX2 bytes and two bytes of padding between them.
      Need(indexMap, 16ull + 4ull * segX2, "the character map");
    }
  }

  // The rasteriser's lookup, every read checked.
  std::uint32_t GlyphIndex(std::uint32_t cp) const {
    const std::uint64_t m = indexMap;
    switch (format) {
      // The glyph bytes start at offset 6, so character 255 needs a map length of at least 262.
      case 0: return cp < 256 && cp + 6 < U16(m + 2) ? U8(m + 6 + cp) : 0;
      case 6: {
        const std::uint32_t first = U16(m + 6), count = U16(m + 8);
        return cp >= first && cp < first + count ? U16(m + 10 + 2ull * (cp - first)) : 0;
      }
      case 4: {
        const std::uint32_t segcount = U16(m + 6) >> 1;
        std::uint32_t searchRange = U16(m + 8) >> 1;
        std::uint32_t entrySelector = U16(m + 10);
        const std::uint32_t rangeShift = U16(m + 12) >> 1;
        const std::uint64_t endCount = m + 14;
        std::uint64_t search = endCount;
        // Finds the first segment whose end is not below cp. With ends 0x40, 0x5A, 0x7A, 0xFF,
        // 0xFFFF and cp 0x61, the search starts at entry 1, steps back to 0, refuses 0x7A, passes
        // 0x5A, and the final step forward lands on entry 2.
        if (cp >= U16(search + rangeShift * 2ull)) search += rangeShift * 2ull;
        search -= 2;
        while (entrySelector) {
          searchRange >>= 1;
          if (cp > U16(search + searchRange * 2ull)) search += searchRange * 2ull;
          --entrySelector;
        }
        search += 2;
        const std::uint64_t item = (search - endCount) >> 1;
        const std::uint32_t start = U16(m + 14 + segcount * 2ull + 2 + 2 * item);
        const std::uint32_t last = U16(endCount + 2 * item);
        if (cp < start || cp > last) return 0;
        const std::uint32_t offset = U16(m + 14 + segcount * 6ull + 2 + 2 * item);
        // Without an offset the glyph is cp plus a signed delta, modulo 65536: character 65 with
        // delta -29 gives glyph 36.
        if (offset == 0)
          return (cp + static_cast<std::uint32_t>(S16(m + 14 + segcount * 4ull + 2 + 2 * item))) & 0xFFFF;
        // The offset counts bytes from its own slot in the array. With 5 segments and item 2 that
        // slot is m + 50, so offset 10 and a cp 3 past start read at m + 66.
        return U16(offset + (cp - start) * 2ull + m + 14 + segcount * 6ull + 2 + 2 * item);
      }
      default: {  // 12 and 13
        const std::uint32_t groups = U32(m + 12);
        Need(m + 16, 12ull * groups, "the character map");
        for (std::uint32_t i = 0; i < groups; ++i) {
          const std::uint64_t g = m + 16 + 12ull * i;
          const std::uint32_t first = U32(g), last = U32(g + 4), glyph = U32(g + 8);
          // For a group starting at 65 with glyph 36, character 67 gives 38 in format 12, where
          // glyphs advance with the characters, and 36 in format 13, where the group shares one.
          if (cp >= first && cp <= last) return format == 12 ? glyph + (cp - first) : glyph;
        }
        return 0;
      }
    }
  }

  // Checks one glyph and, through recursion, its components. The depth limit is what ends a
  // composite that reaches itself.
  void Glyph(std::uint32_t g, int depth) {
    if (depth > 8) throw Bad("glyph components nested too deeply (or in a loop)");
    const std::uint64_t at = glyf.at + offsets[g], end = glyf.at + offsets[g + 1];
    if (at == end) return;  // an empty glyph
    if (end - at < 10) throw Bad("glyph " + std::to_string(g) + " cut short");
    const int contours = S16(at);
    const int x0 = S16(at + 2), y0 = S16(at + 4), x1 = S16(at + 6), y1 = S16(at + 8);
    const int limit = 4 * static_cast<int>(unitsPerEm);
    if (x0 > x1 || y0 > y1 || std::abs(x0) > limit || std::abs(x1) > limit || std::abs(y0) > limit ||
        std::abs(y1) > limit)
      throw Bad("glyph " + std::to_string(g) + " has a bad bounding box");
    // Stricter than Need: it holds reads to this glyph's own bytes, not just to the file.
    auto need = [&](std::uint64_t p, std::uint64_t n) {
      if (p > end || n > end - p) throw Bad("glyph " + std::to_string(g) + " runs past its end");
    };
    if (contours > 0) {
      need(at + 10, 2ull * contours + 2);
      std::vector<std::uint32_t> ends(static_cast<std::size_t>(contours));
      for (int c = 0; c < contours; ++c) {
        ends[c] = U16(at + 10 + 2ull * c);
        // Strictly rising ends give each contour at least one point and make the last end the
        // highest, so the point count below covers them all.
        if (c && ends[c] <= ends[c - 1]) throw Bad("glyph " + std::to_string(g) + " has contours out of order");
      }
      const std::uint32_t points = ends.back() + 1;
      std::uint64_t p = at + 10 + 2ull * contours;
      p += 2 + U16(p);  // instructions
      std::vector<std::uint8_t> flags(points);
      for (std::uint32_t i = 0; i < points;) {
        need(p, 1);
        const std::uint8_t f = _f[p++];
        std::uint32_t repeat = 1;
        // Bit 8 says a repeat count follows: a count of 3 gives four points the same flag. The
        // loop below also stops at points, so a long run cannot write past the vector.
        if (f & 8) {
          need(p, 1);
          repeat += _f[p++];
        }
        for (; repeat && i < points; --repeat) flags[i++] = f;
      }
      // A contour that starts off the curve takes its next point: it must have one.
      std::uint32_t first = 0;
      for (std::uint32_t e : ends) {
        // Bit 1 marks a point on the curve. Only the last contour is tested, because after an
        // earlier one the array still holds another point.
        if (!(flags[first] & 1) && first == e && e + 1 == points)
          throw Bad("glyph " + std::to_string(g) + " ends in a lone control point");
        first = e + 1;
      }
      // All x steps are stored before the y steps, so p carries on from the first pass into the
      // second.
      for (int axis = 0; axis < 2; ++axis) {
        const std::uint8_t shortBit = axis ? 4 : 2, sameBit = axis ? 32 : 16;
        const int lo = (axis ? y0 : x0) - 1, hi = (axis ? y1 : x1) + 1;
        int v = 0;
        for (std::uint32_t i = 0; i < points; ++i) {
          if (flags[i] & shortBit) {
            need(p, 1);
            // For a one-byte step the same bit is the sign: a byte of 30 moves +30 with it and -30
            // without. For a two-byte step that bit means no move and no stored bytes.
            v += (flags[i] & sameBit) ? _f[p] : -static_cast<int>(_f[p]);
            p += 1;
          } else if (!(flags[i] & sameBit)) {
            need(p, 2);
            v += S16(p);
            p += 2;
          }
          // Wraps as a 16-bit position does, 32767 + 10 becoming -32759, so the box test judges
          // the wrapped value.
          v = static_cast<std::int16_t>(v);
          // The bitmap is sized by the box: the outline must lie inside it.
          if (v < lo || v > hi) throw Bad("glyph " + std::to_string(g) + " reaches outside its bounding box");
        }
      }
    } else if (contours < 0) {
      std::uint64_t p = at + 10;
      // A composite stores no component count; bit 32 of each record says whether another follows,
      // hence the cap.
      for (int component = 0;; ++component) {
        if (component > 64) throw Bad("glyph " + std::to_string(g) + " has too many components");
        need(p, 4);
        const std::uint32_t flags = U16(p), child = U16(p + 2);
        p += 4;
        if (!(flags & 2)) throw Bad("glyph " + std::to_string(g) + " places a component by points");
        // Two offsets, as words or bytes, then a scale of one, two or four 16-bit values. Word
        // offsets with a single scale take 4 + 2 = 6 bytes.
        std::uint64_t size = (flags & 1) ? 4 : 2;
        if (flags & 8)
          size += 2;
        else if (flags & 64)
          size += 4;
        else if (flags & 128)
          size += 8;
        need(p, size);
        p += size;
        if (child >= glyphs) throw Bad("glyph " + std::to_string(g) + " names a glyph that does not exist");
        Glyph(child, depth + 1);
        if (!(flags & 32)) break;
      }
    }
  }

  // The kerning pairs the rasteriser searches (the first subtable, when it is
  // a horizontal one of format 0).
  void Kerning() const {
    // Searches the directory itself because a font may lack this table, whereas Table would throw.
    const std::uint32_t tables = U16(4);
    for (std::uint32_t i = 0; i < tables; ++i) {
      const std::uint64_t at = 12 + 16ull * i;
      if (_f[at] != 'k' || _f[at + 1] != 'e' || _f[at + 2] != 'r' || _f[at + 3] != 'n') continue;
      const std::uint64_t kern = U32(at + 8), length = U32(at + 12);
      if (length < 4) throw Bad("table kern too short");
      if (U16(kern + 2) < 1) return;
      if (length < 18) throw Bad("table kern too short");
      if (U16(kern + 8) != 1) return;
      // Pairs of six bytes follow 18 bytes of headers, so 100 pairs need 618 bytes.
      if (length < 18 + 6ull * U16(kern + 10)) throw Bad("kerning pairs cut short");
      return;
    }
  }

  // A view only: the caller's bytes must outlive the checker.
  std::span<const std::uint8_t> _f;
  Span cmap, head, hhea, hmtx, maxp, loca, glyf;
  std::uint32_t unitsPerEm = 0, glyphs = 0, hMetrics = 0, format = 0;
  std::uint64_t indexMap = 0;
  std::vector<std::uint32_t> offsets;
};

}  // namespace

// Builds a new Checker for each call, so no state carries over from one font to the next.
std::string FontCheck::Problem(std::span<const std::uint8_t> font) {
  try {
    Checker(font).Run();
    return {};
  } catch (const Bad& e) {
    return e.what();
  }
}

}  // namespace Platform
