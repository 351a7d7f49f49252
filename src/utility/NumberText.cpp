/*
 * Formats a number into the owner's buffer and returns a view of exactly the characters written,
 * with no terminator.
 */
#include "utility/NumberText.h"

#include <charconv>

namespace Utility {

std::string_view NumberText::Of(std::int64_t value) {
  const char* end = std::to_chars(_digits, _digits + sizeof _digits, value).ptr;
  return {_digits, static_cast<std::size_t>(end - _digits)};
}

}  // namespace Utility
