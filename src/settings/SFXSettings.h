#pragma once
#include <string>

namespace Audio {

// The catalogue of sound events (named); nothing in the game plays them yet.
struct SFXSettings {
  std::string ButtonSFX;
  std::string ConsumedLike;
  std::string ConsumingDasher;
  std::string AccelerationAvailable;
  std::string AccelerationStarted;
  std::string AccelerationActive;
  std::string SFXLevelUp;
  std::string RoundIsOver;
  std::string InteractionBlackHole;
  std::string InteractionSpikes;
  std::string InteractionPursuer;
  std::string SpikesProximity;
  std::string BlackHoleProximity;
  std::string CoinFlightSFX;
};

}  // namespace Audio
