/*
 * Looks a number up in the map for its format, builds the text on a miss and returns a reference
 * to the stored string. The dot and two-digit forms take their digits from CachedString, so a miss
 * there also fills the plain cache. They assemble their text in the one static buffer SB, so two
 * threads must not build texts at once. Map growth leaves returned references valid.
 */
#include "utility/StringCache.h"

namespace Utility {

const std::string StringCache::Dot = ".";
std::unordered_map<std::int64_t, std::string> StringCache::Cache, StringCache::DotCache, StringCache::DoubleDigits,
    StringCache::ThousandDot;
std::string StringCache::SB;

const std::string& StringCache::CachedString(std::int64_t value) {
  auto it = Cache.find(value);
  if (it != Cache.end()) return it->second;
  return Cache.emplace(value, std::to_string(value)).first->second;
}

const std::string& StringCache::CachedDotString(int value) {
  auto it = DotCache.find(value);
  if (it != DotCache.end()) return it->second;
  SB.clear();
  SB += CachedString(value);
  SB += Dot;
  // The map stores a copy of SB, so the next build may overwrite the buffer.
  return DotCache.emplace(value, SB).first->second;
}

const std::string& StringCache::CachedDoubleDigits(std::int64_t value) {
  auto it = DoubleDigits.find(value);
  if (it != DoubleDigits.end()) return it->second;
  SB.clear();
  if (value < 10) SB += '0';
  SB += CachedString(value);
  return DoubleDigits.emplace(value, SB).first->second;
}

// The magnitude of a negative value is formed as -(value + 1) plus an unsigned 1, so the lowest
// 64-bit value does not overflow.
const std::string& StringCache::CachedThousandsString(std::int64_t value) {
  auto it = ThousandDot.find(value);
  if (it != ThousandDot.end()) return it->second;
  // "N0" in en-US: groups of three digits separated by commas.
  std::string digits = std::to_string(value < 0 ? -(value + 1) + 1ull : static_cast<unsigned long long>(value));
  std::string grouped;
  // The length of the short first group: "1234567" has lead 1, so commas go before indexes 1 and 4
  // and give "1,234,567". With lead 0 the check on i keeps a comma from the front.
  int lead = static_cast<int>(digits.size()) % 3;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i != 0 && (static_cast<int>(i) - lead) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  if (value < 0) grouped.insert(grouped.begin(), '-');
  return ThousandDot.emplace(value, std::move(grouped)).first->second;
}

const std::string& StringCache::CachedString(bool value) {
  static const std::string t = "true", f = "false";
  return value ? t : f;
}

const std::string& StringCache::CachedStringAnalytics(bool value) {
  static const std::string t = "1", f = "0";
  return value ? t : f;
}

// References obtained earlier from these three maps dangle afterwards, so callers must fetch their
// texts again.
void StringCache::PurgeCache() {
  Cache.clear();
  DotCache.clear();
  DoubleDigits.clear();
}

std::size_t StringCache::CalculateMemory() {
  std::size_t bytes = 0;
  for (auto& [key, text] : Cache) bytes += 4 + text.size() * 2;
  return bytes;
}

}  // namespace Utility
