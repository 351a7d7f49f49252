#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

namespace Utility {

// Number texts created once and reused: the same value always yields the same
// string object, so per-frame texts allocate nothing after first use.
class StringCache {
 public:
  static const std::string Dot;

  static const std::string& CachedString(std::int64_t value);
  static const std::string& CachedString(int value) { return CachedString(static_cast<std::int64_t>(value)); }
  static const std::string& GetString(std::int64_t value) { return CachedString(value); }
  static const std::string& CachedDotString(int value);
  static const std::string& GetDotString(int value) { return CachedDotString(value); }
  static const std::string& CachedDoubleDigits(std::int64_t value);
  static const std::string& CachedDoubleDigits(int value) {
    return CachedDoubleDigits(static_cast<std::int64_t>(value));
  }
  static const std::string& GetDoubleDigitsString(std::int64_t value) { return CachedDoubleDigits(value); }
  static const std::string& CachedThousandsString(std::int64_t value);
  static const std::string& CachedThousandsString(int value) {
    return CachedThousandsString(static_cast<std::int64_t>(value));
  }
  static const std::string& GetThousandsString(std::int64_t value) { return CachedThousandsString(value); }
  static const std::string& CachedString(bool value);
  static const std::string& CachedStringAnalytics(bool value);

  // Clears the plain, dot and two-digit caches; the thousands cache is kept.
  static void PurgeCache();
  // Estimated size of the plain cache: 4 bytes per key plus UTF-16 text bytes.
  static std::size_t CalculateMemory();

 private:
  static std::unordered_map<std::int64_t, std::string> Cache, DotCache, DoubleDigits, ThousandDot;
  static std::string SB;
};

}  // namespace Utility
