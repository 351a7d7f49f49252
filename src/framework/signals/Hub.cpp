#include "framework/signals/Hub.h"

namespace Data {

void Hub::ClearAllSubscribers() {
  GameStarted.ClearSubscribers();
  RequestLobbyTransition.ClearSubscribers();
  LevelWin.ClearSubscribers();
  PlayerRewardCalculated.ClearSubscribers();
  GameOver.ClearSubscribers();
  RevivePlayer.ClearSubscribers();
  StartBigger.ClearSubscribers();
  IncreasePlayer.ClearSubscribers();
  ThemeChanged.ClearSubscribers();
  CurrentLevelChanged.ClearSubscribers();
  RestartLevel.ClearSubscribers();
  LoadRandomLevel.ClearSubscribers();
  LoadCurrentLevel.ClearSubscribers();
  BeforeLevelGeneration.ClearSubscribers();
  GenerateLevel.ClearSubscribers();
  NewLevelElement.ClearSubscribers();
  LevelGenerationCompleted.ClearSubscribers();
  PostLevelGen.ClearSubscribers();
  Cleanup.ClearSubscribers();
  TapDown.ClearSubscribers();
  TapHeld.ClearSubscribers();
  TapUp.ClearSubscribers();
  RequestDasherToSpawn.ClearSubscribers();
  FoodRemoved.ClearSubscribers();
  SpawnFoodRequest.ClearSubscribers();
  DasherMassChanged.ClearSubscribers();
  DasherScoreChanged.ClearSubscribers();
  DasherSpawned.ClearSubscribers();
  DasherRemoved.ClearSubscribers();
  BeforeDasherTeleported.ClearSubscribers();
  AfterDasherTeleported.ClearSubscribers();
  CurrentPlayerConsumedDasher.ClearSubscribers();
  CurrentPlayerConsumed.ClearSubscribers();
  CurrentPlayerScoreChanged.ClearSubscribers();
  RequestToStartBattle.ClearSubscribers();
  BattleStarted.ClearSubscribers();
  FoodBoundsAdded.ClearSubscribers();
  DasherSpawnBoundsAdded.ClearSubscribers();
  TargetRemoved.ClearSubscribers();
  PlayerNameChanged.ClearSubscribers();
  PlayerDataAdded.ClearSubscribers();
  PlayerScoreChanged.ClearSubscribers();
  PlayersGenerated.ClearSubscribers();
  PlayersSorted.ClearSubscribers();
  SoftCurrencyChanged.ClearSubscribers();
  SoundDisabled.ClearSubscribers();
  VibrationDisabled.ClearSubscribers();
  SROptionsFloatChanged.ClearSubscribers();
  SROptionsIntChanged.ClearSubscribers();
  SROptionsBoolChanged.ClearSubscribers();
  SRCheatsLevelWin.ClearSubscribers();
  TrackLevelStart.ClearSubscribers();
  TrackLevelWin.ClearSubscribers();
  TrackLevelFail.ClearSubscribers();
  TrackLevelLeave.ClearSubscribers();
  MatchTimeChanged.ClearSubscribers();
  ActionPerformed.ClearSubscribers();
  DangerSourceAdded.ClearSubscribers();
  DangerSourceRemoved.ClearSubscribers();
  CurrentPlayerConsumedFood.ClearSubscribers();
  CurrentPlayerSpawned.ClearSubscribers();
  ToggleSettings.ClearSubscribers();
  ShowRateUs.ClearSubscribers();
  RateUsResolved.ClearSubscribers();
  ReviveOverlayToggled.ClearSubscribers();
  ScreenOrientationChanged.ClearSubscribers();
  ScreenOrientationResolved.ClearSubscribers();
  CoinFlightComplete.ClearSubscribers();
  SFXProximityChanged.ClearSubscribers();
  DebugTriggerTimeout.ClearSubscribers();
}

}  // namespace Data
