#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "profile/LevelTrackData.h"
#include "profile/StatsData.h"

namespace Profile {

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

  bool operator==(const PlayerData&) const = default;
};

}  // namespace Profile
