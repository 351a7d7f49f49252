#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "settings/MusicSettings.h"

namespace Presentation {

// The game's ears: plays the scene's music loop and an effect for what the
// player does and meets (eating, being eaten, shots, hits, the match's end,
// interface buttons). Opens no device itself; with none open nothing is heard.
class GameSounds : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(GameSounds, Platform::Behaviour)
  Audio::Music::MusicSettings _musicSettings;
  std::string _sceneId = "Game";
  float _effectsVolume = 0.7f;
  float _musicVolume = 0.3f;
  // Food eaten in a quick run sounds once per this many seconds.
  float _minFoodSoundInterval = 0.06f;

  // The duel's sounds, played by the guns and bullets themselves: no signal
  // announces a throw or a hit.
  static void PlayShot();
  static void PlayHit();

 protected:
  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;

 private:
  float _lastFoodSound = -1.f;
};

}  // namespace Presentation
