#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace Dashers {
class Dasher;
}

namespace Data::Matchmaking {

// One participant of the current match, as the score table shows it.
struct MatchPlayerData {
  std::string Name;
  Platform::Color Color{1.f};
  bool ControlledByPlayer = false;
  bool PlayerRevivedAlready = false;
  // The dasher's mass while it lives; frozen at the last value once removed.
  int TotalScore = 0;
  Dashers::Dasher* Dasher = nullptr;  // set when it spawns
  bool IsAlive = false;
};

// The player's place as its result shows it: one behind every bot still in
// play that outweighs it (the table gives ties to the player), or behind
// every bot still in play once it is out. Bots already out never count, so a
// winner is first even when a bot that died heavier stands above it on the
// table.
int PlayerPlace(const std::vector<MatchPlayerData*>& players, bool playerOut);

// Trace text of a record: name, score and whether it is alive.
inline void AppendSummary(std::string& out, MatchPlayerData* const& record) {
  if (!record) {
    out += "none";
    return;
  }
  out += '"';
  out += record->Name;
  out += "\" ";
  out += std::to_string(record->TotalScore);
  if (!record->IsAlive) out += " out";
}

}  // namespace Data::Matchmaking
