#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace Data::Levels {

// How many matches were started on one level (a value record of the profile).
struct LevelTrackData {
  std::optional<std::string> LevelId;  // absent: a null reference in the file
  std::int32_t PassageCount = 0;

  bool operator==(const LevelTrackData&) const = default;
};

}  // namespace Data::Levels
