/*
 * Declares the game's events as static signals, each typed by the values it carries, so that
 * firers and handlers need to share only this header. The list in Hub.cpp defines, names and
 * clears them; a signal declared here but left out of that list fails to link once used and is
 * missed by the reset. Static initialisers in other files cannot count on the signals being
 * constructed yet.
 */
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

// Payload types owned by the game's subsystems; pointers travel in signals.
namespace Dashers {
// Forward declarations are enough to declare the signals, but a file that fires one with such a
// pointer as its payload needs the full type, because the trace text tests whether the pointee is
// polymorphic.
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
struct MatchPlayerData;
}

namespace Data {

// The game-wide event catalogue. Subsystems fire and handle these instead of
// calling each other.
class Hub {
  template <class... Ts>
  using Signal = SignalsFramework::Signal<Ts...>;
  using MatchPlayers = const std::vector<Data::Matchmaking::MatchPlayerData*>*;

 public:
  // PoolingGameLogic answers this by pausing per-frame pre-warming.
  static Signal<> GameStarted;
  // PoolingGameLogic answers this by letting pre-warming run again.
  static Signal<> RequestLobbyTransition;
  static Signal<Gameplay::WinLevelData> LevelWin;
  static Signal<int> PlayerRewardCalculated;
  static Signal<Gameplay::GameOverData> GameOver;
  static Signal<> RevivePlayer;
  static Signal<> StartBigger;
  static Signal<int> IncreasePlayer;
  static Signal<std::string> ThemeChanged;
  static Signal<int> CurrentLevelChanged;
  static Signal<> RestartLevel;
  static Signal<> LoadRandomLevel;
  static Signal<> LoadCurrentLevel;
  static Signal<> BeforeLevelGeneration;
  static Signal<const Data::Levels::LevelData*> GenerateLevel;
  // The leading colons reach the global Levels namespace; inside Data, plain Levels would mean
  // Data::Levels.
  static Signal<::Levels::LevelElement*> NewLevelElement;
  // A handler may take the two values, or one record holding them as X1 and X2.
  static Signal<int, ::Levels::LevelObject*> LevelGenerationCompleted;
  static Signal<> PostLevelGen;
  static Signal<> Cleanup;
  // Traced as both coordinates with three decimals, so 12.5 and 3 give "12.500,3.000".
  static Signal<Platform::Vector2> TapDown;
  static Signal<Platform::Vector2> TapHeld;
  static Signal<Platform::Vector2> TapUp;
  static Signal<Gameplay::SpawnRequestData> RequestDasherToSpawn;
  static Signal<Contracts::IFood*> FoodRemoved;
  static Signal<FoodSpawnData> SpawnFoodRequest;
  static Signal<Dashers::Dasher*> DasherMassChanged;
  static Signal<Dashers::Dasher*> DasherScoreChanged;
  static Signal<Dashers::Dasher*> DasherSpawned;
  static Signal<Dashers::Dasher*> DasherRemoved;
  static Signal<Dashers::Dasher*> BeforeDasherTeleported;
  static Signal<Dashers::Dasher*> AfterDasherTeleported;
  static Signal<> CurrentPlayerConsumedDasher;
  static Signal<> CurrentPlayerConsumed;
  static Signal<int> CurrentPlayerScoreChanged;
  static Signal<> RequestToStartBattle;
  static Signal<> BattleStarted;
  static Signal<Platform::Bounds> FoodBoundsAdded;
  static Signal<Platform::Bounds> DasherSpawnBoundsAdded;
  static Signal<Contracts::ITargetable*> TargetRemoved;
  static Signal<std::string> PlayerNameChanged;
  static Signal<Matchmaking::MatchPlayerData*> PlayerDataAdded;
  static Signal<Matchmaking::MatchPlayerData*> PlayerScoreChanged;
  // The list is const but the records it points to are not: a handler can change a player's data,
  // yet cannot add, drop or reorder players.
  static Signal<MatchPlayers> PlayersGenerated;
  static Signal<MatchPlayers> PlayersSorted;
  static Signal<int> SoftCurrencyChanged;
  static Signal<bool> SoundDisabled;
  static Signal<bool> VibrationDisabled;
  // A string_view does not own its text, so a handler that keeps the name after the call must copy
  // it into a string.
  static Signal<std::string_view, float> SROptionsFloatChanged;
  static Signal<std::string_view, int> SROptionsIntChanged;
  static Signal<std::string_view, bool> SROptionsBoolChanged;
  static Signal<> SRCheatsLevelWin;
  static Signal<> TrackLevelStart;
  // Separate from LevelWin despite the same payload type: firing one does not by itself call the
  // other's handlers.
  static Signal<Gameplay::WinLevelData> TrackLevelWin;
  static Signal<Gameplay::GameOverData> TrackLevelFail;
  static Signal<Gameplay::LeaveLevelData> TrackLevelLeave;

  // Declared for the catalogue's completeness; nothing fires or handles them.
  static Signal<float, float> MatchTimeChanged;
  static Signal<> ActionPerformed;
  // A trace puts "; " between the vector and the number, as in "1.000,2.000,3.000; 4.500".
  static Signal<Platform::Vector3, float> DangerSourceAdded;
  static Signal<Platform::Vector3, float> DangerSourceRemoved;
  static Signal<> CurrentPlayerConsumedFood;
  static Signal<> CurrentPlayerSpawned;
  static Signal<> ToggleSettings;
  static Signal<bool> ShowRateUs;
  static Signal<> RateUsResolved;
  static Signal<bool> ReviveOverlayToggled;
  static Signal<ScreenOrientation> ScreenOrientationChanged;
  static Signal<> ScreenOrientationResolved;
  static Signal<> CoinFlightComplete;
  static Signal<float> SFXProximityChanged;
  static Signal<> DebugTriggerTimeout;

  // Drops every subscriber of every signal (test fixtures; a new Engine does it).
  static void ClearAllSubscribers();
};

}  // namespace Data
