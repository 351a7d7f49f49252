/*
 * Turns a Replay into bytes and back, and moves those bytes to and from disk. Encode appends the
 * fields low byte first and closes with a checksum of all that stands before it. Decode reads them
 * in the same order through a reader that checks bounds, so the two must change together, and
 * kFormatVersion with them. Save writes what Encode gives; Load runs Decode and then also demands
 * the running build's version. Refusals return false with the reason in `why`.
 */
#include "app/ReplayFile.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "app/BuildVersion.h"
#include "platform/core/BitCast.h"

namespace App {
namespace {

constexpr char kMagic[8] = {'D', 'A', 'S', 'H', 'R', 'E', 'P', 'L'};

// CRC-32 worked bit by bit, low bit first. `0u - (crc & 1u)` is all ones when the low bit is set
// and zero otherwise, so the polynomial is mixed in without a branch.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Appends to a vector it does not own. The byte order is fixed by the shifts, not by the machine:
// U16(0x0102) adds 02, then 01.
class Out {
 public:
  explicit Out(std::vector<std::uint8_t>& b) : _b(b) {}
  void U8(std::uint8_t v) { _b.push_back(v); }
  void U16(std::uint16_t v) {
    for (int i = 0; i < 2; ++i) _b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) _b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void F32(float f) { U32(Platform::BitCast<std::uint32_t>(f)); }
  // One length byte, then the characters. Both lines cut at 255, the most that byte can hold, so
  // the prefix and the content agree for a longer text too.
  void Text(const std::string& s) {
    U8(static_cast<std::uint8_t>(std::min(s.size(), Replay::kMaxText - 1)));
    _b.insert(_b.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(std::min(s.size(), Replay::kMaxText - 1)));
  }
  void Bytes(const std::vector<std::uint8_t>& v) {
    U32(static_cast<std::uint32_t>(v.size()));
    _b.insert(_b.end(), v.begin(), v.end());
  }

 private:
  std::vector<std::uint8_t>& _b;
};

// Every read is checked against the end; a read past it fails the whole decode.
class In {
 public:
  In(const std::uint8_t* data, std::size_t size) : _p(data), _size(size) {}
  bool ok() const { return _ok; }
  std::size_t left() const { return _size - _at; }
  // Gives the next n bytes in place, without a copy, or null. Failure sticks: every later read
  // fails too, so callers can read many fields and test ok() once. Comparing n with left(), rather
  // than adding it to _at, cannot overflow.
  const std::uint8_t* Take(std::size_t n) {
    if (!_ok || n > left()) {
      _ok = false;
      return nullptr;
    }
    const std::uint8_t* p = _p + _at;
    _at += n;
    return p;
  }
  std::uint8_t U8() {
    const std::uint8_t* p = Take(1);
    return p ? p[0] : 0;
  }
  std::uint16_t U16() {
    const std::uint8_t* p = Take(2);
    return p ? static_cast<std::uint16_t>(p[0] | (p[1] << 8)) : 0;
  }
  std::uint32_t U32() {
    const std::uint8_t* p = Take(4);
    if (!p) return 0;
    // Each byte is widened before its shift, since a byte of 0x80 or more moved up 24 places does
    // not fit a signed int.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  }
  float F32() { return Platform::BitCast<float>(U32()); }
  std::string Text() {
    const std::size_t n = U8();
    const std::uint8_t* p = Take(n);
    return p ? std::string(reinterpret_cast<const char*>(p), n) : std::string();
  }
  // A length-prefixed block of at most `limit` bytes.
  bool Bytes(std::vector<std::uint8_t>& out, std::size_t limit) {
    const std::uint32_t n = U32();
    // Judged before anything is copied, so a false length of 0xFFFFFFFF allocates nothing. A
    // refusal also fails the reader.
    if (!_ok || n > limit || n > left()) return _ok = false;
    const std::uint8_t* p = Take(n);
    out.assign(p, p + n);
    return true;
  }

 private:
  const std::uint8_t* _p;
  std::size_t _size;
  std::size_t _at = 0;
  bool _ok = true;
};

// A name inside the data folder: relative, no "..", printable.
bool SafeName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  std::size_t start = 0;
  // Min turns "no more slashes" into the end of the name, and `<=` lets a trailing slash show as
  // an empty last part. So "a/b" passes, while "a//b", "a/" and "a/../b" are refused.
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    const std::string part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

std::vector<std::uint8_t> Replay::Encode() const {
  std::vector<std::uint8_t> b;
  // Five values of four bytes make the 20 bytes of a check; Decode relies on the same size.
  b.reserve(64 + stream.size() + checks.size() * 20);
  Out o(b);
  b.insert(b.end(), std::begin(kMagic), std::end(kMagic));
  o.U16(kFormatVersion);
  o.Text(buildVersion);
  o.U32(seed);
  // Headless with a time limit but no autoplay gives 1 + 4 = 5. Decode refuses flags above 7, the
  // sum of all three.
  o.U8(static_cast<std::uint8_t>((headless ? 1 : 0) | (autoplay ? 2 : 0) | (hasSeconds ? 4 : 0)));
  o.U32(matches);
  o.F32(seconds);
  o.U32(static_cast<std::uint32_t>(screenWidth));
  o.U32(static_cast<std::uint32_t>(screenHeight));
  o.F32(dpi);
  for (float f : safeArea) o.F32(f);
  o.U8(static_cast<std::uint8_t>(dataFiles.size()));
  for (const DataFile& f : dataFiles) {
    o.Text(f.name);
    o.Bytes(f.bytes);
  }
  o.U32(frames);
  o.Bytes(stream);
  o.U32(static_cast<std::uint32_t>(checks.size()));
  for (const auto& c : checks)
    for (std::uint32_t v : {c.frame, c.random, c.time, c.objects, c.places}) o.U32(v);
  o.U32(Crc32(b.data(), b.size()));
  return b;
}

// `out` is cleared first and filled along the way, so after a refusal it may hold part of a replay
// and must not be used.
bool Replay::Decode(const std::vector<std::uint8_t>& bytes, Replay& out, std::string& why) {
  out = Replay{};
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    why = "not a replay file";
    return false;
  }
  In in(bytes.data() + sizeof kMagic, bytes.size() - sizeof kMagic);
  const std::uint16_t format = in.U16();
  // Judged before the checksum, so a file of another format is named as such rather than called
  // damaged.
  if (in.ok() && format != kFormatVersion) {
    why =
        "a replay of format " + std::to_string(format) + "; this build reads format " + std::to_string(kFormatVersion);
    return false;
  }
  // The 6 bytes are the format's two and the checksum's four.
  if (bytes.size() < sizeof kMagic + 6 ||
      Crc32(bytes.data(), bytes.size() - 4) != In(bytes.data() + bytes.size() - 4, 4).U32()) {
    why = "damaged: the checksum does not match";
    return false;
  }
  out.buildVersion = in.Text();
  out.seed = in.U32();
  const std::uint8_t flags = in.U8();
  out.headless = flags & 1;
  out.autoplay = flags & 2;
  out.hasSeconds = flags & 4;
  out.matches = in.U32();
  out.seconds = in.F32();
  out.screenWidth = static_cast<int>(in.U32());
  out.screenHeight = static_cast<int>(in.U32());
  out.dpi = in.F32();
  for (float& f : out.safeArea) f = in.F32();
  auto damaged = [&why](const std::string& what) {
    why = "damaged: " + what;
    return false;
  };
  if (!in.ok()) return damaged("the header is cut short");
  // The seconds are tested as "not in range", because NaN fails every comparison and would slip
  // past tests for too small or too large.
  if (flags > 7 || out.matches > 100000 || out.screenWidth <= 0 || out.screenWidth > 32768 || out.screenHeight <= 0 ||
      out.screenHeight > 32768 || !(out.seconds >= 0.f && out.seconds < 1e7f))
    return damaged("the header holds values no recording makes");
  const std::size_t files = in.U8();
  if (files > kMaxDataFiles) return damaged("too many data files");
  for (std::size_t i = 0; i < files; ++i) {
    DataFile f;
    f.name = in.Text();
    if (!in.ok() || !SafeName(f.name)) return damaged("a data file's name");
    if (!in.Bytes(f.bytes, kMaxDataFileBytes)) return damaged("the data file " + f.name);
    out.dataFiles.push_back(std::move(f));
  }
  out.frames = in.U32();
  if (!in.Bytes(out.stream, kMaxFileBytes)) return damaged("the input stream");
  const std::uint32_t checks = in.U32();
  // `20ull` makes the product 64 bits wide, so a huge count cannot wrap round to a small one. The
  // resize below then only makes room for checks whose bytes are present.
  if (!in.ok() || checks > out.frames / Platform::InputJournal::kCheckEvery + 1 || checks * 20ull > in.left())
    return damaged("the check values");
  out.checks.resize(checks);
  for (auto& c : out.checks) {
    c.frame = in.U32();
    c.random = in.U32();
    c.time = in.U32();
    c.objects = in.U32();
    c.places = in.U32();
  }
  in.U32();  // the checksum, judged above
  // Bytes left over are refused as well as missing ones.
  if (!in.ok() || in.left() != 0) return damaged("the file's length");
  return true;
}

bool Replay::Save(const std::string& path, std::string& why) const {
  const std::vector<std::uint8_t> bytes = Encode();
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (f) f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!f) {
    why = "cannot write " + path;
    return false;
  }
  return true;
}

bool Replay::Load(const std::string& path, Replay& out, std::string& why) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    why = "cannot read " + path;
    return false;
  }
  std::vector<std::uint8_t> bytes;
  char chunk[65536];
  // The last, partial chunk makes read fail, but gcount still reports its bytes: a file of 70000
  // bytes comes as 65536, then 4464, then 0, which ends the loop.
  while (f.read(chunk, sizeof chunk) || f.gcount() > 0) {
    bytes.insert(bytes.end(), chunk, chunk + f.gcount());
    if (bytes.size() > kMaxFileBytes) {
      why = "damaged: longer than any replay (" + std::to_string(kMaxFileBytes >> 20) + " MB)";
      return false;
    }
  }
  if (!Decode(bytes, out, why)) return false;
  if (out.buildVersion != BuildVersion()) {
    why = "recorded by build " + out.buildVersion + "; this is build " + BuildVersion() +
          ", and a replay plays back only on the build that recorded it";
    return false;
  }
  return true;
}

}  // namespace App
