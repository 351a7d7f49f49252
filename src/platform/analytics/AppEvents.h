#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

// The app-events analytics SDK. Each event is appended as one line
// {"event": NAME, "params": {KEY: VALUE, ...}} (parameters in the order given)
// to "analytics.jsonl" in the persistent data folder. A line is written with a
// single append (cut back off again when it is written only in part), and
// Initialize cuts off a torn last line left by a crash, so the file always
// reads as whole lines. The file is never reached through a link, and never
// used unless it is a regular file.
//
// Events logged before Initialize, or while the file cannot be written, are
// dropped with one warning each.
class AppEvents {
 public:
  using Params = std::vector<std::pair<std::string, std::string>>;
  // The longest torn tail Initialize looks for (far beyond any line written).
  static constexpr std::size_t MaxTornTail = 64 * 1024;

  static void Initialize();
  static bool initialized();
  static void LogEvent(std::string_view name, const Params& params);
  // Where the events go (empty before Initialize).
  static const std::string& filePath();
  static void Reset();
};

}  // namespace Platform
