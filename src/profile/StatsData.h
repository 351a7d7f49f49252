#pragma once
#include <cstdint>

namespace Profile {

// Kill statistics kept in the profile; the stats tracker changes the profile's
// one instance in place.
struct StatsData {
  std::int32_t Kills = 0;
  std::int32_t BestKills = 0;

  bool operator==(const StatsData&) const = default;
};

}  // namespace Profile
