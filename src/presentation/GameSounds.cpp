/*
 * Turns the hub's gameplay signals and button presses into sound effects, and picks the scene's
 * music. Awake makes the subscriptions and hands each to the game object through AddTo; Start sets
 * both volumes first and then starts or stops the music. Effects go through Play, which asks
 * SoundBank for the clip at the moment it is needed.
 */
#include "presentation/GameSounds.h"

#include "framework/signals/Hub.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "presentation/SoundBank.h"

namespace Presentation {
namespace {

using Sound = SoundBank::Sound;
using Data::Hub;

void Play(Sound sound) { Platform::Audio::PlayEffect(SoundBank::Clip(sound)); }

}  // namespace

void GameSounds::Awake() {
  Platform::GameObject& go = gameObject();
  Hub::CurrentPlayerConsumedFood
      .Subscribe([this] {
        const float now = Platform::Time::unscaledTime();
        // The negative start value of _lastFoodSound means none has sounded yet, so the first
        // passes. With the 0.06 s default, food at 1.00 s sounds, food at 1.04 s is dropped
        // without moving the mark, and food at 1.07 s sounds again.
        if (_lastFoodSound >= 0.f && now - _lastFoodSound < _minFoodSoundInterval) return;
        _lastFoodSound = now;
        Play(Sound::EatFood);
      })
      .AddTo(go);
  Hub::CurrentPlayerConsumedDasher.Subscribe([] { Play(Sound::EatDasher); }).AddTo(go);
  Hub::CurrentPlayerConsumed.Subscribe([] { Play(Sound::Eaten); }).AddTo(go);
  Hub::LevelWin.Subscribe([](const auto&) { Play(Sound::Win); }).AddTo(go);
  Hub::GameOver.Subscribe([](const auto&) { Play(Sound::Fail); }).AddTo(go);
  Platform::Button::AnyPressed().Subscribe([](Platform::Unit) { Play(Sound::Button); }).AddTo(go);
}

void GameSounds::Start() {
  Platform::Audio::SetEffectsVolume(_effectsVolume);
  Platform::Audio::SetMusicVolume(_musicVolume);
  _musicSettings.OnEnable();
  const std::string* track = _musicSettings.GetAudioForCurrentScene(_sceneId);
  // A scene without a track and a track name the bank does not know both give a null clip, which
  // fades the music out below.
  const Platform::AudioClip* clip = track ? SoundBank::Find(*track) : nullptr;
  const float fade = _musicSettings.TrackFadeoutTime;
  if (clip) {
    Platform::Audio::PlayMusic(*clip, 1.f, fade);
  } else {
    Platform::Audio::StopMusic(fade);
  }
}

void GameSounds::PlayShot() { Play(Sound::Shot); }

void GameSounds::PlayHit() { Play(Sound::Hit); }

void GameSounds::OnApplicationPause(bool paused) { Platform::Audio::SetSuspended(paused); }

}  // namespace Presentation
