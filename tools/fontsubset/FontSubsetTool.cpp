// fontsubset IN OUT RANGE...: writes the TrueType font IN to OUT with only the
// glyphs of the code point ranges (each FIRST-LAST in hexadecimal, as
// 0x20-0xFF) drawn; see Platform::SubsetTrueType.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ui/FontSubset.h"

namespace {

// Accepts exactly one FIRST-LAST pair and leaves the range untouched on failure. The trailing %c
// catches leftovers: "0x20-0xFFz" converts three items instead of two and is refused. The upper
// limit is the last Unicode code point.
bool ParseRange(const std::string& text, Platform::CodePointRange& range) {
  unsigned long first = 0, last = 0;
  char rest = 0;
  if (std::sscanf(text.c_str(), "%lx-%lx%c", &first, &last, &rest) != 2 || first > last || last > 0x10FFFF)
    return false;
  range = {static_cast<char32_t>(first), static_cast<char32_t>(last)};
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Exit status 2 means a bad command line; 1 means a file or font failed.
  if (argc < 4) {
    std::fprintf(stderr, "Usage: %s IN.ttf OUT.ttf FIRST-LAST...  (code points in hexadecimal, e.g. 0x20-0xFF)\n",
                 argv[0]);
    return 2;
  }
  const std::string in = argv[1], out = argv[2];
  std::vector<Platform::CodePointRange> ranges;
  // Every range is parsed before a file is opened, so a mistyped one leaves OUT untouched.
  for (int i = 3; i < argc; ++i) {
    Platform::CodePointRange range;
    if (!ParseRange(argv[i], range)) {
      std::fprintf(stderr, "fontsubset: %s is not a range of code points (FIRST-LAST, e.g. 0x20-0xFF)\n", argv[i]);
      return 2;
    }
    ranges.push_back(range);
  }
  std::ifstream file(in, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "fontsubset: %s: cannot be read\n", in.c_str());
    return 1;
  }
  // The extra parentheses stop this from being parsed as a function declaration.
  const std::vector<unsigned char> font((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::string error;
  const std::vector<unsigned char> subset = Platform::SubsetTrueType(font, ranges, error);
  // An empty result signals failure, with the reason in error. OUT is truncated only after this
  // check.
  if (subset.empty()) {
    std::fprintf(stderr, "fontsubset: %s: %s\n", in.c_str(), error.c_str());
    return 1;
  }
  std::ofstream written(out, std::ios::binary | std::ios::trunc);
  written.write(reinterpret_cast<const char*>(subset.data()), static_cast<std::streamsize>(subset.size()));
  // Flushing pushes buffered bytes out now, so a failed write is reported here and not lost when
  // the stream closes.
  if (!written.flush()) {
    std::fprintf(stderr, "fontsubset: %s: cannot be written\n", out.c_str());
    return 1;
  }
  std::printf("fontsubset: %s: %zu bytes -> %s: %zu bytes\n", in.c_str(), font.size(), out.c_str(), subset.size());
  return 0;
}
