#include "utility/CoreExt.h"

namespace Utility {

std::string CoreExt::Truncate(const std::string& text, int maxLength) {
  if (maxLength < 0) maxLength = 0;
  // Count characters, not bytes: names may hold any script.
  std::size_t chars = 0, i = 0;
  while (i < text.size()) {
    if (chars == static_cast<std::size_t>(maxLength)) return text.substr(0, i);
    unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    i += len;
    ++chars;
  }
  return text;
}

}  // namespace Utility
