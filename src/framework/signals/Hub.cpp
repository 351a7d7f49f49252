#include "framework/signals/Hub.h"

#include "platform/host/Engine.h"

namespace Data {

// Every signal of the catalogue, once: the definitions and the reset both
// walk this list, so neither can miss one. The signals live here rather than
// inline in the header, which would make every file that reads the header
// compile all seventy of them.
#define DASHERS_HUB_SIGNALS(X) \
  X(GameStarted) \
  X(RequestLobbyTransition) \
  X(LevelWin) \
  X(PlayerRewardCalculated) \
  X(GameOver) \
  X(RevivePlayer) \
  X(StartBigger) \
  X(IncreasePlayer) \
  X(ThemeChanged) \
  X(CurrentLevelChanged) \
  X(RestartLevel) \
  X(LoadRandomLevel) \
  X(LoadCurrentLevel) \
  X(BeforeLevelGeneration) \
  X(GenerateLevel) \
  X(NewLevelElement) \
  X(LevelGenerationCompleted) \
  X(PostLevelGen) \
  X(Cleanup) \
  X(TapDown) \
  X(TapHeld) \
  X(TapUp) \
  X(RequestDasherToSpawn) \
  X(FoodRemoved) \
  X(SpawnFoodRequest) \
  X(DasherMassChanged) \
  X(DasherScoreChanged) \
  X(DasherSpawned) \
  X(DasherRemoved) \
  X(BeforeDasherTeleported) \
  X(AfterDasherTeleported) \
  X(CurrentPlayerConsumedDasher) \
  X(CurrentPlayerConsumed) \
  X(CurrentPlayerScoreChanged) \
  X(RequestToStartBattle) \
  X(BattleStarted) \
  X(FoodBoundsAdded) \
  X(DasherSpawnBoundsAdded) \
  X(TargetRemoved) \
  X(PlayerNameChanged) \
  X(PlayerDataAdded) \
  X(PlayerScoreChanged) \
  X(PlayersGenerated) \
  X(PlayersSorted) \
  X(SoftCurrencyChanged) \
  X(SoundDisabled) \
  X(VibrationDisabled) \
  X(SROptionsFloatChanged) \
  X(SROptionsIntChanged) \
  X(SROptionsBoolChanged) \
  X(SRCheatsLevelWin) \
  X(TrackLevelStart) \
  X(TrackLevelWin) \
  X(TrackLevelFail) \
  X(TrackLevelLeave) \
  X(MatchTimeChanged) \
  X(ActionPerformed) \
  X(DangerSourceAdded) \
  X(DangerSourceRemoved) \
  X(CurrentPlayerConsumedFood) \
  X(CurrentPlayerSpawned) \
  X(ToggleSettings) \
  X(ShowRateUs) \
  X(RateUsResolved) \
  X(ReviveOverlayToggled) \
  X(ScreenOrientationChanged) \
  X(ScreenOrientationResolved) \
  X(CoinFlightComplete) \
  X(SFXProximityChanged) \
  X(DebugTriggerTimeout)

#define DASHERS_DEFINE_SIGNAL(name) decltype(Hub::name) Hub::name{#name};
DASHERS_HUB_SIGNALS(DASHERS_DEFINE_SIGNAL)
#undef DASHERS_DEFINE_SIGNAL

void Hub::ClearAllSubscribers() {
#define DASHERS_CLEAR_SIGNAL(name) name.ClearSubscribers();
  DASHERS_HUB_SIGNALS(DASHERS_CLEAR_SIGNAL)
#undef DASHERS_CLEAR_SIGNAL
}

namespace {
// Subscriptions of one engine's scene must not outlive it. This file is linked
// into every program that uses a signal, so each of them installs the reset.
const bool kResetRegistered = Platform::Engine::RegisterReset(&Hub::ClearAllSubscribers);
}  // namespace

}  // namespace Data
