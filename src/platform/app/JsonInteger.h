#pragma once
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace Platform {

// Range-checked reading of a JSON whole number into an integer type (JSON
// files are outside input: a fraction or an out-of-range value is refused).
class JsonInteger {
 public:
  template <class Int>
  static bool Get(const nlohmann::json& v, Int& out) {
    static_assert(std::numeric_limits<Int>::is_signed && sizeof(Int) <= sizeof(std::int64_t));
    if (v.is_number_unsigned()) {
      auto u = v.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return false;
      out = static_cast<Int>(u);
      return true;
    }
    if (v.is_number_integer()) {
      auto i = v.get<std::int64_t>();
      if (i < static_cast<std::int64_t>(std::numeric_limits<Int>::min()) ||
          i > static_cast<std::int64_t>(std::numeric_limits<Int>::max()))
        return false;
      out = static_cast<Int>(i);
      return true;
    }
    return false;
  }
};

}  // namespace Platform
