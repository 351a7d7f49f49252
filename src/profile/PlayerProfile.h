#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "profile/LevelTrackData.h"
#include "profile/StatsData.h"

namespace Profile {

struct PlayerData;

// The single store of everything about the player that survives a restart.
// Loaded from "Data/PlayerData.dat" under the persistent data directory before
// the first scene (a start-up hook), kept in memory, and written back whole at
// the end of any frame in which it changed (a result, a reward, a purchase, a
// rename, a switch: a crash or a closed tab loses nothing the player saw), and
// when the application loses focus or is paused; at most once per frame.
// Getters and setters never touch the file.
class PlayerProfile {
 public:
  static constexpr const char* DefaultName = "Player";
  static constexpr int MaxNameLength = 10;
  static constexpr const char* DirName = "Data";
  static constexpr const char* FileName = "PlayerData.dat";
  static constexpr int CurrentVersion = 1;
  // A larger file is not a profile of ours: it is refused unread.
  static constexpr std::size_t MaxFileSize = 4u << 20;
  // An unreadable profile is never overwritten: it is renamed
  // "PlayerData.dat.unreadable-<UTC time>", and the newest few are kept.
  static constexpr const char* UnreadableTag = "unreadable";
  static constexpr int UnreadableKept = 3;
  // Levels and counters are kept within [0, MaxCount] (loading clamps them),
  // so adding one to any of them can never overflow.
  static constexpr int MaxCount = 1'000'000'000;

  static const std::string& Name();
  static void SetName(const std::string& value);  // fires Hub::PlayerNameChanged
  static int VisualLevelIndex();
  static void SetVisualLevelIndex(int value);  // stores value within [0, MaxCount], fires Hub::CurrentLevelChanged
  static int CurrentLevelIndex();
  static void SetCurrentLevelIndex(int value);
  static bool CurrentLevelIsRandom();
  static void SetCurrentLevelIsRandom(bool value);
  // Created empty (and kept in the record) on first use when absent.
  static std::vector<::Data::Levels::LevelTrackData>& LevelTrackDatas();
  static const std::string& CurrentThemeId();               // empty when none was ever set
  static void SetCurrentThemeId(const std::string& value);  // fires Hub::ThemeChanged
  static int LeftLevelsToChangeTheme();
  static void SetLeftLevelsToChangeTheme(int value);
  static int SoftCurrency();
  static void SetSoftCurrency(int value);  // fires Hub::SoftCurrencyChanged; no clamping
  // Adds to the balance, saturating at the int range instead of wrapping.
  static void AddSoftCurrency(int delta);
  // The profile's one instance; the stats tracker changes it in place.
  static StatsData& Stats();
  static bool RateUsDeniedCompletely();
  static void SetRateUsDeniedCompletely(bool value);
  static bool RateUsFirstCancel();
  static void SetRateUsFirstCancel(bool value);
  static bool RateUsSecondCancel();
  static void SetRateUsSecondCancel(bool value);
  static int RateUsSessionPlays();
  static void SetRateUsSessionPlays(int value);
  static std::int64_t RateUsLastCancelTime();
  static void SetRateUsLastCancelTime(std::int64_t value);
  static int TotalSessionsPlayed();
  static void SetTotalSessionsPlayed(int value);
  static bool SoundDisabled();
  static void SetSoundDisabled(bool value);  // applies the audio pause, then fires Hub::SoundDisabled
  static bool VibrationDisabled();
  static void SetVibrationDisabled(bool value);  // applies the haptics switch, then fires Hub::VibrationDisabled
  static bool ShouldStartBigger();
  static void SetShouldStartBigger(bool value);
  static const std::string& FullPath();

  // The engine's global audio pause follows SoundDisabled; the haptics switch
  // is the negation of VibrationDisabled.
  static void UpdateAudioState();
  static void UpdateVibrationState();

  // Application notifications (delivered by the profile's scene listener).
  static void OnApplicationFocus(bool hasFocus);
  static void OnApplicationPause(bool paused);
  // Saves the record if it changed since the last save (the engine calls it
  // at the end of every frame).
  static void OnEndOfFrame();

  static bool IsLoaded();
  // The record in memory (read-only; for tests and diagnostics).
  static const PlayerData& Record();
  // Back to "not loaded" with an empty record (each new engine).
  static void Reset();

 private:
  friend struct PlayerProfileStartup;
  static void Init();
  static void LoadData();
  static void PostProcessLoadedData();
  static void HandleVersioning();
  static void ClampRanges();
  static void SaveData();
  static bool SetUnreadableFileAside(std::string& report);
};

}  // namespace Profile
