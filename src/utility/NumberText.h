#pragma once
#include <cstdint>
#include <string_view>

namespace Utility {

// The text of a number, written into storage its owner keeps. For values with
// no bound (balances, level numbers, a counter rolling through a gain), which
// in the string cache would add an entry for every value ever shown.
class NumberText {
 public:
  // Valid until the next call.
  std::string_view Of(std::int64_t value);

 private:
  char _digits[20];  // "-9223372036854775808"
};

}  // namespace Utility
