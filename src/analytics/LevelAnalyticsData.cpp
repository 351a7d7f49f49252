/*
 * Renders the event as text, one line per field in declaration order, through a small lambda that
 * appends to the result.
 */
#include "analytics/LevelAnalyticsData.h"

namespace Data::Analytics {

std::string LevelAnalyticsData::ToString() const {
  std::string out = "LevelAnalyticsData";
  const auto line = [&out](const char* name, const std::optional<std::string>& value) {
    out += '\n';
    out += name;
    out += " == ";
    // An absent field keeps its line with nothing after the sign, so it reads the same as an empty
    // one.
    if (value) out += *value;
  };
  line("LevelNumber", LevelNumber);
  line("LevelName", LevelName);
  line("LevelCount", LevelCount);
  line("LevelDifficulty", LevelDifficulty);
  line("LevelLoop", LevelLoop);
  line("LevelRandom", LevelRandom);
  line("LevelType", LevelType);
  line("GameMode", GameMode);
  line("Result", Result);
  line("Time", Time);
  line("Progress", Progress);
  line("Continue", Continue);
  return out;
}

}  // namespace Data::Analytics
