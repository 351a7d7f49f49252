#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

// The app-events analytics SDK. Each event is appended as one line
// {"event": NAME, "params": {KEY: VALUE, ...}} (parameters in the order given)
// to "analytics.jsonl" in the persistent data folder. A line is written with a
// single append, and Initialize cuts off a torn last line left by a crash, so
// the file always reads as whole lines.
//
// Events logged before Initialize, or while the file cannot be written, are
// dropped with one warning each.
class AppEvents {
 public:
  using Params = std::vector<std::pair<std::string, std::string>>;

  static void Initialize();
  static bool initialized();
  static void LogEvent(std::string_view name, const Params& params);
  // Where the events go (empty before Initialize).
  static const std::string& filePath();
  static void Reset();
};

}  // namespace Platform
