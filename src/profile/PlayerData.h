#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "profile/LevelTrackData.h"
#include "profile/StatsData.h"

namespace Profile {
namespace Nrbf {
class Graph;
}

// What a file written by another (newer) build holds that this build does not
// know: members of the record and of its stats, with all they reach. Kept as
// read, to be written back unchanged.
struct KeptMembers {
  std::shared_ptr<const Nrbf::Graph> graph;
  std::int32_t rootId = 0;
  std::vector<std::size_t> root;  // positions in the root's class record
  std::int32_t statsId = 0;
  std::vector<std::size_t> stats;  // positions in the stats' class record

  bool empty() const { return root.empty() && stats.empty(); }
  // The same members with the same values and the same objects behind them
  // (ids and libraries' ids aside).
  bool operator==(const KeptMembers& o) const;
};

// The stored player record. Members in file order; every member starts at its
// type's zero value (strings, the list and the stats absent).
struct PlayerData {
  std::optional<std::string> Name;
  std::int32_t VisualLevelIndex = 0;
  std::int32_t CurrentLevelIndex = 0;
  bool CurrentLevelIsRandom = false;
  std::optional<std::vector<Data::Levels::LevelTrackData>> LevelTrackDatas;
  std::optional<std::string> CurrentThemeId;
  std::int32_t LeftLevelsToChangeTheme = 0;
  std::int32_t SoftCurrency = 0;
  bool RateUsDeniedCompletely = false;
  bool RateUsFirstCancel = false;
  bool RateUsSecondCancel = false;
  std::int32_t RateUsSessionPlays = 0;
  std::int64_t LastCancelTime = 0;
  bool HasNoAds = false;
  std::int32_t TotalSessionsPlayed = 0;
  bool SoundDisabled = false;
  bool VibrationDisabled = false;
  std::optional<Profile::StatsData> StatsData;
  bool ShouldStartBigger = false;
  std::int32_t Version = 0;
  KeptMembers Kept;  // not a member of the file's record: what rides along with it

  bool operator==(const PlayerData&) const = default;
};

}  // namespace Profile
