#pragma once

namespace RuntimeConsts {

// Keys of the runtime settings.
struct SettingsConst {
  static constexpr const char* LevelSoftCurrencyReward = "Level_SoftCurrencyReward";
  static constexpr const char* LevelInitialFoodCount = "Level_InitialFoodCount";
  static constexpr const char* LevelMaxFoodCount = "Level_MaxFoodCount";

  // Named for the remote table; nothing in the game reads them.
  static constexpr const char* OpponentPursuitTimeoutMin = "Opponent_PursuitTimeoutMin";
  static constexpr const char* OpponentPursuitTimeoutMax = "Opponent_PursuitTimeoutMax";
  static constexpr const char* RateUsFirstShowSession = "RateUs_FirstShowSession";
  static constexpr const char* RateUsRepeatDelay = "RateUs_RepeatDelay";
  static constexpr const char* AdsInterstitialDelay = "Ads_InterstitialDelay";
  static constexpr const char* AdsFirstInterstitialLevel = "Ads_FirstInterstitialLevel";
};

}  // namespace RuntimeConsts
