#pragma once
#include <string>
#include <vector>

namespace AI {

// How many bots a level's match has: the start cycle once, then the infinite
// cycle over and over.
class BotsCountSettings {
 public:
  // The shipped asset, below the assets folder.
  static constexpr const char* DefaultFile = "ai/bots_count.json";
  std::vector<int> _startCycle{6};
  std::vector<int> _infiniteCycle{6};

  // For a 0-based level index. Negative indices count as 0; with an empty
  // infinite cycle the last count of the start cycle carries on (0 when both
  // are empty).
  int GetBotsCountOfLevel(int level) const;

  // Reads {"startCycle": [..], "infiniteCycle": [..]} of counts from 0 to 100.
  // A missing, empty or damaged cycle is logged with the file's name and
  // keeps its default (one entry 6).
  static BotsCountSettings Load(const std::string& path);
};

}  // namespace AI
