/*
 * Cuts a TrueType font down to the glyphs of chosen characters without renumbering them. Font
 * checks the table directory and the tables it relies on, GlyphsToKeep marks glyphs through the
 * character map and composite references, and Write builds a new file in which the other outlines
 * are empty. Because the numbers stay, the character map and the metrics can be copied unchanged.
 * The input is read through Reader, whose failed checks throw Damaged; SubsetTrueType turns that
 * into the error text.
 */
#include "platform/ui/FontSubset.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace Platform {
namespace {

// Thrown on the first thing the font cannot be read past; never escapes.
struct Damaged {
  std::string why;
};

// Packs four characters, first one highest, so a tag compares equal to the U32 read from the file
// and sorts alphabetically: "true" gives 0x74727565. The name must have at least four characters.
constexpr std::uint32_t Tag(std::string_view name) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(name[0])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(name[1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(name[2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(name[3]));
}

std::string TagName(std::uint32_t tag) {
  std::string s(4, ' ');
  for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((tag >> (24 - 8 * i)) & 0xFF);
  return s;
}

struct Table {
  std::uint32_t tag = 0;
  std::size_t offset = 0;
  std::size_t length = 0;
};

// Big-endian reads that fail, not overrun, past the end of the data.
class Reader {
 public:
  explicit Reader(std::span<const unsigned char> data) : _data(data) {}

  // Subtracts instead of adding, so a huge offset plus size cannot wrap round and pass. With 10
  // bytes, 2 at offset 8 fit, 3 do not, and 0 at offset 10 do.
  bool Has(std::size_t at, std::size_t size) const { return at <= _data.size() && size <= _data.size() - at; }
  void Need(std::size_t at, std::size_t size, const char* what) const {
    if (!Has(at, size)) throw Damaged{std::string(what) + " runs past the end of the file"};
  }
  std::uint16_t U16(std::size_t at) const {
    Need(at, 2, "a value");
    return static_cast<std::uint16_t>(_data[at] << 8 | _data[at + 1]);
  }
  std::int16_t S16(std::size_t at) const { return static_cast<std::int16_t>(U16(at)); }
  std::uint32_t U32(std::size_t at) const {
    return static_cast<std::uint32_t>(U16(at)) << 16 | static_cast<std::uint32_t>(U16(at + 2));
  }
  std::span<const unsigned char> Slice(std::size_t at, std::size_t size) const {
    Need(at, size, "a block");
    return _data.subspan(at, size);
  }

 private:
  std::span<const unsigned char> _data;
};

class Font {
 public:
  explicit Font(std::span<const unsigned char> data) : _in(data) {
    if (!_in.Has(0, 12)) throw Damaged{"too short for a font"};
    const std::uint32_t version = _in.U32(0);
    if (version != 0x00010000 && version != Tag("true"))
      throw Damaged{version == Tag("OTTO") ? "an OpenType font without TrueType outlines" : "not a TrueType font"};
    const std::uint16_t count = _in.U16(4);
    _in.Need(12, 16u * count, "the table directory");
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t at = 12 + 16 * i;
      Table t{_in.U32(at), _in.U32(at + 8), _in.U32(at + 12)};
      _in.Need(t.offset, t.length, ("the table " + TagName(t.tag)).c_str());
      _tables.push_back(t);
    }
    // The directory is complete from here on; the references that Require returns point into
    // _tables and would dangle if it grew.
    const Table& head = Require("head", 54);
    _longLoca = _in.S16(head.offset + 50) == 1;
    if (!_longLoca && _in.S16(head.offset + 50) != 0) throw Damaged{"the head table names no known loca format"};
    _glyphs = _in.U16(Require("maxp", 6).offset + 4);
    // One entry more than there are glyphs, since a glyph ends where the next begins: 100 glyphs
    // need 202 bytes in the short format, 404 in the long. The format and the glyph count must
    // therefore be read first.
    const Table& loca = Require("loca", (_glyphs + 1u) * (_longLoca ? 4u : 2u));
    _locaAt = loca.offset;
    _glyf = Require("glyf", 0);
    Require("hhea", 36);
    Require("hmtx", 0);
    PickCmap(Require("cmap", 4).offset);
  }

  const Reader& In() const { return _in; }
  std::uint16_t GlyphCount() const { return _glyphs; }
  const Table* Find(std::uint32_t tag) const {
    for (const Table& t : _tables)
      if (t.tag == tag) return &t;
    return nullptr;
  }

  // Where the glyph's outline lies in the file; empty for an empty glyph.
  std::span<const unsigned char> Glyph(std::uint16_t glyph) const {
    // Equal neighbours mean no outline, as for a space. Entries 40 and 96 give the 56 bytes that
    // start 40 into glyf.
    const std::size_t start = LocaEntry(glyph), end = LocaEntry(glyph + 1u);
    if (start > end || end > _glyf.length)
      throw Damaged{"the outline of glyph " + std::to_string(glyph) + " lies outside the glyf table"};
    return _in.Slice(_glyf.offset + start, end - start);
  }

  // A character the font lacks yields glyph 0, which is kept anyway, so it is no error. A number
  // beyond the glyph count is one.
  std::uint16_t GlyphFor(char32_t codePoint) const {
    const std::uint16_t glyph = _cmapFormat == 12 ? LookUp12(codePoint) : LookUp4(codePoint);
    if (glyph >= _glyphs)
      throw Damaged{"the character map names glyph " + std::to_string(glyph) + " of " + std::to_string(_glyphs)};
    return glyph;
  }

 private:
  const Table& Require(std::string_view tag, std::size_t least) const {
    const Table* t = Find(Tag(tag));
    if (!t) throw Damaged{"no " + std::string(tag) + " table"};
    if (t->length < least) throw Damaged{"the " + std::string(tag) + " table is too short"};
    return *t;
  }

  std::size_t LocaEntry(std::size_t glyph) const {
    // Short entries hold half the offset: 150 stands for byte 300.
    return _longLoca ? _in.U32(_locaAt + 4 * glyph) : 2u * _in.U16(_locaAt + 2 * glyph);
  }

  // Unicode subtables, full repertoire (format 12) before the basic plane (format 4).
  void PickCmap(std::size_t cmap) {
    const std::uint16_t count = _in.U16(cmap + 2);
    std::size_t best = 0;
    int bestRank = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t record = cmap + 4 + 8 * i;
      const std::uint16_t platform = _in.U16(record), encoding = _in.U16(record + 2);
      const std::size_t at = cmap + _in.U32(record + 4);
      const std::uint16_t format = _in.U16(at);
      const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
      const int rank = !unicode ? 0 : format == 12 ? 2 : format == 4 ? 1 : 0;
      // Strictly greater, so the first of several equally ranked subtables wins.
      if (rank > bestRank) {
        bestRank = rank;
        best = at;
      }
    }
    if (bestRank == 0) throw Damaged{"no Unicode character map of format 4 or 12"};
    _cmapAt = best;
    _cmapFormat = bestRank == 2 ? 12 : 4;
  }

  std::uint16_t LookUp4(char32_t c) const {
    if (c > 0xFFFF) return 0;
    const std::size_t segments = _in.U16(_cmapAt + 6) / 2u;
    // The extra 2 skips a padding word between the end codes and the start codes.
    const std::size_t ends = _cmapAt + 14, starts = ends + 2 * segments + 2;
    const std::size_t deltas = starts + 2 * segments, ranges = deltas + 2 * segments;
    for (std::size_t s = 0; s < segments; ++s) {
      // Segments are sorted by end code, so the first one ending at or after c is the only
      // candidate; if it starts later, c falls in a gap.
      if (_in.U16(ends + 2 * s) < c) continue;
      const std::uint16_t start = _in.U16(starts + 2 * s);
      if (start > c) return 0;
      const std::uint16_t delta = _in.U16(deltas + 2 * s), range = _in.U16(ranges + 2 * s);
      // The sum wraps at 16 bits, which lets a delta act as negative: 0x41 + 0xFFC3 gives glyph 4.
      if (range == 0) return static_cast<std::uint16_t>(c + delta);
      // The range offset counts from its own place in the array. With range 8 and c two past
      // start, the glyph number lies 12 bytes after that place.
      const std::uint16_t glyph = _in.U16(ranges + 2 * s + range + 2 * (c - start));
      return glyph == 0 ? 0 : static_cast<std::uint16_t>(glyph + delta);
    }
    return 0;
  }

  std::uint16_t LookUp12(char32_t c) const {
    const std::uint32_t groups = _in.U32(_cmapAt + 12);
    _in.Need(_cmapAt + 16, 12u * groups, "the character map");
    for (std::size_t g = 0; g < groups; ++g) {
      const std::size_t at = _cmapAt + 16 + 12 * g;
      const std::uint32_t first = _in.U32(at), last = _in.U32(at + 4);
      if (c < first || c > last) continue;
      const std::uint32_t glyph = _in.U32(at + 8) + (c - first);
      // Capped, not cut to 16 bits, which could name a wrong but valid glyph; GlyphFor rejects
      // 0xFFFF for any glyph count.
      return glyph > 0xFFFF ? 0xFFFF : static_cast<std::uint16_t>(glyph);
    }
    return 0;
  }

  Reader _in;
  std::vector<Table> _tables;
  bool _longLoca = false;
  std::uint16_t _glyphs = 0;
  std::size_t _locaAt = 0;
  Table _glyf;
  std::size_t _cmapAt = 0;
  int _cmapFormat = 0;
};

// The glyphs to keep: .notdef, the kept characters' and, through composite
// glyphs, their parts.
std::vector<bool> GlyphsToKeep(const Font& font, std::span<const CodePointRange> keep) {
  std::vector<bool> kept(font.GlyphCount(), false);
  std::vector<std::uint16_t> pending;
  // Queues a glyph only the first time it is marked, so shared parts are walked once and
  // composites that refer to each other still end. The size test also covers a font with no
  // glyphs.
  auto add = [&](std::uint16_t glyph) {
    if (glyph < kept.size() && !kept[glyph]) {
      kept[glyph] = true;
      pending.push_back(glyph);
    }
  };
  add(0);
  // Both ends are included. The cap at 0x10FFFF also stops c from wrapping when last is the
  // largest char32_t; a range with last below first adds nothing.
  for (const CodePointRange& range : keep)
    for (char32_t c = range.first; c <= range.last && c <= 0x10FFFF; ++c) add(font.GlyphFor(c));

  constexpr std::uint16_t kWords = 0x0001, kScale = 0x0008, kMore = 0x0020, kXYScale = 0x0040, kTwoByTwo = 0x0080;
  while (!pending.empty()) {
    const std::uint16_t glyph = pending.back();
    pending.pop_back();
    const std::span<const unsigned char> outline = font.Glyph(glyph);
    if (outline.empty()) continue;
    const Reader in(outline);
    // The header's contour count is negative for a composite glyph, whose part records follow the
    // 10-byte header.
    if (in.S16(0) >= 0) continue;  // simple glyph: no parts
    std::size_t at = 10;
    std::uint16_t flags = 0;
    do {
      flags = in.U16(at);
      const std::uint16_t part = in.U16(at + 2);
      if (part >= font.GlyphCount())
        throw Damaged{"glyph " + std::to_string(glyph) + " is built from glyph " + std::to_string(part) + " of " +
                      std::to_string(font.GlyphCount())};
      add(part);
      // A record is flags and glyph number (4 bytes), two offsets as words or bytes, then an
      // optional scale. With kWords and kScale set that is 4 + 4 + 2 = 10 bytes.
      at += 4 + ((flags & kWords) ? 4 : 2);
      at += (flags & kScale) ? 2 : (flags & kXYScale) ? 4 : (flags & kTwoByTwo) ? 8 : 0;
    } while (flags & kMore);
  }
  return kept;
}

void Put16(std::vector<unsigned char>& out, std::size_t at, std::uint32_t v) {
  out[at] = static_cast<unsigned char>(v >> 8);
  out[at + 1] = static_cast<unsigned char>(v);
}
void Put32(std::vector<unsigned char>& out, std::size_t at, std::uint32_t v) {
  Put16(out, at, v >> 16);
  Put16(out, at + 2, v & 0xFFFF);
}
void Pad4(std::vector<unsigned char>& out) {
  while (out.size() % 4) out.push_back(0);
}
// Adds big-endian 32-bit words modulo 2^32; bytes past the end of the data count as zero, so a
// last word of 00 01 02 reads as 0x00010200.
std::uint32_t CheckSum(const std::vector<unsigned char>& data, std::size_t at, std::size_t length) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < length; i += 4) {
    std::uint32_t word = 0;
    for (std::size_t b = 0; b < 4; ++b) word = word << 8 | (at + i + b < data.size() ? data[at + i + b] : 0u);
    sum += word;
  }
  return sum;
}

std::vector<unsigned char> Write(const Font& font, const std::vector<bool>& kept) {
  std::vector<std::pair<std::uint32_t, std::vector<unsigned char>>> tables;
  // Kept as they are: what drawing and measuring read, the names with the
  // copyright notice, and the metrics of the OS/2 table.
  for (std::string_view tag : {"cmap", "hhea", "hmtx", "maxp", "name", "OS/2"}) {
    const Table* t = font.Find(Tag(tag));
    if (!t) continue;
    const auto bytes = font.In().Slice(t->offset, t->length);
    tables.emplace_back(t->tag, std::vector<unsigned char>(bytes.begin(), bytes.end()));
  }
  {
    const Table& t = *font.Find(Tag("head"));
    const auto bytes = font.In().Slice(t.offset, t.length);
    std::vector<unsigned char> head(bytes.begin(), bytes.end());
    Put32(head, 8, 0);   // the whole file's checksum, set last
    Put16(head, 50, 1);  // long loca offsets
    tables.emplace_back(t.tag, std::move(head));
  }
  // Optional table, cut to its 32-byte header; the version set below declares that no names
  // follow.
  if (const Table* t = font.Find(Tag("post")); t && t->length >= 32) {
    const auto bytes = font.In().Slice(t->offset, 32);
    std::vector<unsigned char> post(bytes.begin(), bytes.end());
    Put32(post, 0, 0x00030000);  // no glyph names
    tables.emplace_back(t->tag, std::move(post));
  }
  std::vector<unsigned char> glyf, loca(4u * (font.GlyphCount() + 1u));
  for (std::uint16_t g = 0; g < font.GlyphCount(); ++g) {
    // Written for dropped glyphs too, which makes them empty: with glyph 0 of 50 bytes kept and
    // glyph 1 dropped, the entries for 0, 1 and 2 are 0, 52 and 52, the 50 being padded to 52.
    Put32(loca, 4u * g, static_cast<std::uint32_t>(glyf.size()));
    if (!kept[g]) continue;
    const auto outline = font.Glyph(g);
    glyf.insert(glyf.end(), outline.begin(), outline.end());
    Pad4(glyf);
  }
  Put32(loca, 4u * font.GlyphCount(), static_cast<std::uint32_t>(glyf.size()));
  tables.emplace_back(Tag("glyf"), std::move(glyf));
  tables.emplace_back(Tag("loca"), std::move(loca));
  // Readers may search the directory by bisection, so its records have to be in tag order.
  std::sort(tables.begin(), tables.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  const std::size_t count = tables.size();
  // The largest power of two within the table count fills the directory's search fields: 10 tables
  // give power 8 and log2 3, hence 128, 3 and 32.
  std::uint16_t power = 1, log2 = 0;
  while (power * 2u <= count) {
    power = static_cast<std::uint16_t>(power * 2);
    ++log2;
  }
  std::vector<unsigned char> out(12 + 16 * count, 0);
  Put32(out, 0, 0x00010000);
  Put16(out, 4, static_cast<std::uint32_t>(count));
  Put16(out, 6, 16u * power);
  Put16(out, 8, log2);
  Put16(out, 10, static_cast<std::uint32_t>(16 * count - 16u * power));
  std::size_t headAt = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const auto& [tag, data] = tables[i];
    const std::size_t at = out.size();
    if (tag == Tag("head")) headAt = at;
    out.insert(out.end(), data.begin(), data.end());
    Pad4(out);
    const std::size_t record = 12 + 16 * i;
    Put32(out, record, tag);
    Put32(out, record + 4, CheckSum(out, at, data.size()));
    Put32(out, record + 8, static_cast<std::uint32_t>(at));
    Put32(out, record + 12, static_cast<std::uint32_t>(data.size()));
  }
  // Has to come last, when every other byte is final and this field is still 0; the words of the
  // whole file then add up to 0xB1B0AFBA.
  Put32(out, headAt + 8, 0xB1B0AFBAu - CheckSum(out, 0, out.size()));
  return out;
}

}  // namespace

// On success error is empty; on Damaged the result is empty and error holds the reason. Other
// exceptions, such as a failed allocation, pass through.
std::vector<unsigned char> SubsetTrueType(std::span<const unsigned char> font, std::span<const CodePointRange> keep,
                                          std::string& error) {
  error.clear();
  try {
    const Font parsed(font);
    return Write(parsed, GlyphsToKeep(parsed, keep));
  } catch (const Damaged& damaged) {
    error = damaged.why;
    return {};
  }
}

}  // namespace Platform
