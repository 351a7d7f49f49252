#pragma once
// In a browser page the run is always recorded; the app keeps here what the
// lobby's button hands the player as a download (the replay up to the end of
// the last match). Elsewhere nothing is offered.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Platform {

class ReplayOffer {
 public:
  // Whether this build offers downloads at all (a browser page).
  static bool offered();
  // The app's maker of the file's bytes (empty when there is nothing yet) and its name.
  static void SetSource(std::function<std::vector<std::uint8_t>()> source, std::string fileName);
  // Saves the bytes as a download; false (and a log line) when there is nothing to save.
  static bool Download();
  static void Reset();
};

}  // namespace Platform
