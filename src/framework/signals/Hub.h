#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "framework/signals/Signal.h"
#include "framework/signals/records/FoodSpawnData.h"
#include "framework/signals/records/GameOverData.h"
#include "framework/signals/records/LeaveLevelData.h"
#include "framework/signals/records/ScreenOrientation.h"
#include "framework/signals/records/SpawnRequestData.h"
#include "framework/signals/records/WinLevelData.h"
#include "platform/core/Bounds.h"
#include "platform/core/Math.h"
#include "platform/host/Engine.h"

// Payload types owned by the game's subsystems; pointers travel in signals.
namespace Dashers {
class Dasher;
}
namespace Data::Contracts {
class IFood;
class ITargetable;
}  // namespace Data::Contracts
namespace Data::Levels {
class LevelData;
}
namespace Levels {
class LevelElement;
class LevelObject;
}  // namespace Levels
namespace Data::Matchmaking {
class MatchPlayerData;
}

namespace Data {

// The game-wide event catalogue. Subsystems fire and handle these instead of
// calling each other.
class Hub {
  template <class... Ts>
  using Signal = SignalsFramework::Signal<Ts...>;
  using MatchPlayers = const std::vector<Data::Matchmaking::MatchPlayerData*>*;

 public:
  static inline Signal<> GameStarted{"GameStarted"};
  static inline Signal<> RequestLobbyTransition{"RequestLobbyTransition"};
  static inline Signal<Gameplay::WinLevelData> LevelWin{"LevelWin"};
  static inline Signal<int> PlayerRewardCalculated{"PlayerRewardCalculated"};
  static inline Signal<Gameplay::GameOverData> GameOver{"GameOver"};
  static inline Signal<> RevivePlayer{"RevivePlayer"};
  static inline Signal<> StartBigger{"StartBigger"};
  static inline Signal<int> IncreasePlayer{"IncreasePlayer"};
  static inline Signal<std::string> ThemeChanged{"ThemeChanged"};
  static inline Signal<int> CurrentLevelChanged{"CurrentLevelChanged"};
  static inline Signal<> RestartLevel{"RestartLevel"};
  static inline Signal<> LoadRandomLevel{"LoadRandomLevel"};
  static inline Signal<> LoadCurrentLevel{"LoadCurrentLevel"};
  static inline Signal<> BeforeLevelGeneration{"BeforeLevelGeneration"};
  static inline Signal<const Data::Levels::LevelData*> GenerateLevel{"GenerateLevel"};
  static inline Signal<::Levels::LevelElement*> NewLevelElement{"NewLevelElement"};
  static inline Signal<int, ::Levels::LevelObject*> LevelGenerationCompleted{"LevelGenerationCompleted"};
  static inline Signal<> PostLevelGen{"PostLevelGen"};
  static inline Signal<> Cleanup{"Cleanup"};
  static inline Signal<Platform::Vector2> TapDown{"TapDown"};
  static inline Signal<Platform::Vector2> TapHeld{"TapHeld"};
  static inline Signal<Platform::Vector2> TapUp{"TapUp"};
  static inline Signal<Gameplay::SpawnRequestData> RequestDasherToSpawn{"RequestDasherToSpawn"};
  static inline Signal<Contracts::IFood*> FoodRemoved{"FoodRemoved"};
  static inline Signal<FoodSpawnData> SpawnFoodRequest{"SpawnFoodRequest"};
  static inline Signal<Dashers::Dasher*> DasherMassChanged{"DasherMassChanged"};
  static inline Signal<Dashers::Dasher*> DasherScoreChanged{"DasherScoreChanged"};
  static inline Signal<Dashers::Dasher*> DasherSpawned{"DasherSpawned"};
  static inline Signal<Dashers::Dasher*> DasherRemoved{"DasherRemoved"};
  static inline Signal<Dashers::Dasher*> BeforeDasherTeleported{"BeforeDasherTeleported"};
  static inline Signal<Dashers::Dasher*> AfterDasherTeleported{"AfterDasherTeleported"};
  static inline Signal<> CurrentPlayerConsumedDasher{"CurrentPlayerConsumedDasher"};
  static inline Signal<> CurrentPlayerConsumed{"CurrentPlayerConsumed"};
  static inline Signal<int> CurrentPlayerScoreChanged{"CurrentPlayerScoreChanged"};
  static inline Signal<> RequestToStartBattle{"RequestToStartBattle"};
  static inline Signal<> BattleStarted{"BattleStarted"};
  static inline Signal<Platform::Bounds> FoodBoundsAdded{"FoodBoundsAdded"};
  static inline Signal<Platform::Bounds> DasherSpawnBoundsAdded{"DasherSpawnBoundsAdded"};
  static inline Signal<Contracts::ITargetable*> TargetRemoved{"TargetRemoved"};
  static inline Signal<std::string> PlayerNameChanged{"PlayerNameChanged"};
  static inline Signal<Matchmaking::MatchPlayerData*> PlayerDataAdded{"PlayerDataAdded"};
  static inline Signal<Matchmaking::MatchPlayerData*> PlayerScoreChanged{"PlayerScoreChanged"};
  static inline Signal<MatchPlayers> PlayersGenerated{"PlayersGenerated"};
  static inline Signal<MatchPlayers> PlayersSorted{"PlayersSorted"};
  static inline Signal<int> SoftCurrencyChanged{"SoftCurrencyChanged"};
  static inline Signal<bool> SoundDisabled{"SoundDisabled"};
  static inline Signal<bool> VibrationDisabled{"VibrationDisabled"};
  static inline Signal<std::string_view, float> SROptionsFloatChanged{"SROptionsFloatChanged"};
  static inline Signal<std::string_view, int> SROptionsIntChanged{"SROptionsIntChanged"};
  static inline Signal<std::string_view, bool> SROptionsBoolChanged{"SROptionsBoolChanged"};
  static inline Signal<> SRCheatsLevelWin{"SRCheatsLevelWin"};
  static inline Signal<> TrackLevelStart{"TrackLevelStart"};
  static inline Signal<Gameplay::WinLevelData> TrackLevelWin{"TrackLevelWin"};
  static inline Signal<Gameplay::GameOverData> TrackLevelFail{"TrackLevelFail"};
  static inline Signal<Gameplay::LeaveLevelData> TrackLevelLeave{"TrackLevelLeave"};

  // Declared for the catalogue's completeness; nothing fires or handles them.
  static inline Signal<float, float> MatchTimeChanged{"MatchTimeChanged"};
  static inline Signal<> ActionPerformed{"ActionPerformed"};
  static inline Signal<Platform::Vector3, float> DangerSourceAdded{"DangerSourceAdded"};
  static inline Signal<Platform::Vector3, float> DangerSourceRemoved{"DangerSourceRemoved"};
  static inline Signal<> CurrentPlayerConsumedFood{"CurrentPlayerConsumedFood"};
  static inline Signal<> CurrentPlayerSpawned{"CurrentPlayerSpawned"};
  static inline Signal<> ToggleSettings{"ToggleSettings"};
  static inline Signal<bool> ShowRateUs{"ShowRateUs"};
  static inline Signal<> RateUsResolved{"RateUsResolved"};
  static inline Signal<bool> ReviveOverlayToggled{"ReviveOverlayToggled"};
  static inline Signal<ScreenOrientation> ScreenOrientationChanged{"ScreenOrientationChanged"};
  static inline Signal<> ScreenOrientationResolved{"ScreenOrientationResolved"};
  static inline Signal<> CoinFlightComplete{"CoinFlightComplete"};
  static inline Signal<float> SFXProximityChanged{"SFXProximityChanged"};
  static inline Signal<> DebugTriggerTimeout{"DebugTriggerTimeout"};

  // Drops every subscriber of every signal (test fixtures; a new Engine does it).
  static void ClearAllSubscribers();

 private:
  // Subscriptions of one engine's scene must not outlive it. Registered from
  // the header so that any program using a signal installs it.
  static inline const bool _resetRegistered = Platform::Engine::RegisterReset(&Hub::ClearAllSubscribers);
};

}  // namespace Data
