/*
 * Drives the game's sound component the way the game does and checks what reaches the audio mixer.
 * The fixture builds the component in a scene, a test fires hub signals or button presses, and the
 * shared mixer is then asked how many effects it holds and which music it was given. Other tests
 * look at the sound bank's clips directly, at the loading of audio settings from JSON, and at the
 * samples that a mixer of their own produces under heavy load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "content/AudioAssets.h"
#include "framework/signals/Hub.h"
#include "platform/app/AudioListener.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/GameObject.h"
#include "platform/host/Engine.h"
#include "platform/log/LogCapture.h"
#include "platform/ui/Button.h"
#include "presentation/GameSounds.h"
#include "presentation/SoundBank.h"
#include "support/EngineFixture.h"
#include "support/PrivateFolder.h"

namespace {

using Data::Hub;
using Platform::Audio;
using Presentation::GameSounds;
using Presentation::SoundBank;
using Sound = SoundBank::Sound;

// No device is opened in tests: the mixer keeps what was asked of it.
class GameSoundsTest : public TestSupport::EngineFixture {
 protected:
  // The track list is filled between adding the component and running the frame, because tests
  // read the mixer's music as soon as this returns. Without music the list stays as the component
  // made it.
  GameSounds& Build(bool withMusic = true) {
    Platform::GameObject& go = Make("Sounds");
    auto& sounds = go.AddComponent<GameSounds>();
    if (withMusic) sounds._musicSettings.MusicSceneList = {{"Game", "music_main"}};
    Frames(1);
    return sounds;
  }
  // A running total for the whole test: with no device pulling samples, an effect once started
  // stays counted.
  int Effects() { return Audio::mixer().activeEffects(); }
};

TEST_F(GameSoundsTest, TheScenesTrackStartsFromTheCatalogue) {
  Build();
  EXPECT_EQ(Audio::mixer().music(), &SoundBank::Get(Sound::MusicLoop));
}

// Six signals, one each, which is where the expected count of 6 comes from. Food is fired only
// once because a quick second one would be dropped.
void FireEverySound() {
  Hub::CurrentPlayerConsumedDasher.Fire();
  Hub::CurrentPlayerConsumed.Fire();
  Hub::LevelWin.Fire({});
  Hub::GameOver.Fire({});
  Platform::Button::AnyPressed().OnNext({});
  Hub::CurrentPlayerConsumedFood.Fire();
}

// Synthesis takes tens of milliseconds, the music nearly all of it: a run
// that hears nothing hands the mixer the clips unmade.
TEST_F(GameSoundsTest, WithoutADeviceNoSoundIsSynthesised) {
  Build();
  FireEverySound();
  EXPECT_EQ(Effects(), 6);
  ASSERT_NE(Audio::mixer().music(), nullptr);
  // The clip's address is known before its samples exist, so the mixer can hold the right track
  // while it is still empty.
  EXPECT_TRUE(Audio::mixer().music()->samples.empty());
  // Clip() is used here because, with no device open, it only reports what is there; Get() would
  // synthesise the sound and spoil the check.
  for (int i = 0; i < static_cast<int>(Sound::Count); ++i)
    EXPECT_TRUE(SoundBank::Clip(static_cast<Sound>(i)).samples.empty()) << i;
}

// With a device open, a sound is made the first time it plays and kept; one
// never played stays unmade.
TEST_F(GameSoundsTest, AnOpenDeviceHearsEverySoundItIsGiven) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "SDL's dummy audio driver runs on a thread; the browser build has none";
#endif
  // Has to come before OpenDevice, since SDL picks its driver from the environment when audio is
  // initialised.
  setenv("SDL_AUDIODRIVER", "dummy", 1);  // consumes audio like a device, with no hardware
  ASSERT_TRUE(Audio::OpenDevice());
  Build();
  Hub::CurrentPlayerConsumedDasher.Fire();
  const Platform::AudioClip* music = Audio::mixer().music();
  Audio::CloseDevice();  // what the bank says below is then read, not made
  unsetenv("SDL_AUDIODRIVER");
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music, &SoundBank::Clip(Sound::MusicLoop));
  // With the 30 second limit in EverySoundIsShortInRangeAndEndsSilently, this puts the track
  // between 10 and 30 seconds.
  EXPECT_GT(music->seconds(), 10.f);
  EXPECT_FALSE(SoundBank::Clip(Sound::EatDasher).samples.empty());
  EXPECT_TRUE(SoundBank::Clip(Sound::Win).samples.empty()) << "never played";
}

TEST(SoundBankTest, EachEngineStartsWithNothingSynthesised) {
  {
    // The inner scope destroys this engine before the second one is built, so the clip made here
    // must not outlive it.
    Platform::Engine first;
    ASSERT_FALSE(SoundBank::Get(Sound::Win).samples.empty());
    EXPECT_FALSE(SoundBank::Clip(Sound::Win).samples.empty()) << "kept once made";
  }
  Platform::Engine second;
  EXPECT_TRUE(SoundBank::Clip(Sound::Win).samples.empty());
}

TEST_F(GameSoundsTest, ASceneWithoutATrackHasNoMusic) {
  Build(false);
  EXPECT_EQ(Audio::mixer().music(), nullptr);
}

TEST_F(GameSoundsTest, WhatThePlayerMeetsIsHeard) {
  Build();
  struct Case {
    const char* what;
    void (*fire)();
  };
  // Lambdas without captures convert to the plain function pointer that Case holds.
  const Case cases[] = {
      {"eats a dasher", [] { Hub::CurrentPlayerConsumedDasher.Fire(); }},
      {"is eaten", [] { Hub::CurrentPlayerConsumed.Fire(); }},
      {"wins", [] { Hub::LevelWin.Fire({}); }},
      {"fails", [] { Hub::GameOver.Fire({}); }},
      {"presses a button", [] { Platform::Button::AnyPressed().OnNext({}); }},
      {"eats food", [] { Hub::CurrentPlayerConsumedFood.Fire(); }},
  };
  // Nothing is mixed between the cases, so the count climbs by one for each: 1 after the dasher, 6
  // after the food.
  int expected = 0;
  for (const Case& c : cases) {
    c.fire();
    EXPECT_EQ(Effects(), ++expected) << c.what;
  }
}

TEST_F(GameSoundsTest, FoodEatenInAQuickRunSoundsOnceAnInterval) {
  GameSounds& sounds = Build();
  sounds._minFoodSoundInterval = 0.1f;
  Hub::CurrentPlayerConsumedFood.Fire();
  Hub::CurrentPlayerConsumedFood.Fire();
  EXPECT_EQ(Effects(), 1);
  // 0.12 s is just past the 0.1 s interval, so the third signal sounds while the second, fired at
  // the same moment as the first, did not.
  Seconds(0.12f);
  Hub::CurrentPlayerConsumedFood.Fire();
  EXPECT_EQ(Effects(), 2);
}

// The two switches are tried one at a time. What is fired while silent is dropped and not queued,
// so the last count is 1 and not 3.
TEST_F(GameSoundsTest, SoundSwitchedOffOrTheAppSuspendedIsSilent) {
  Build();
  Platform::AudioListener::SetPause(true);  // what the profile's SoundDisabled sets
  Hub::CurrentPlayerConsumedDasher.Fire();
  EXPECT_EQ(Effects(), 0);
  Platform::AudioListener::SetPause(false);
  engine->NotifyPause(true);
  Hub::CurrentPlayerConsumedDasher.Fire();
  EXPECT_EQ(Effects(), 0);
  engine->NotifyPause(false);
  Hub::CurrentPlayerConsumedDasher.Fire();
  EXPECT_EQ(Effects(), 1);
}

TEST(SoundBankTest, EverySoundIsShortInRangeAndEndsSilently) {
  for (int i = 0; i < static_cast<int>(Sound::Count); ++i) {
    const Platform::AudioClip& clip = SoundBank::Get(static_cast<Sound>(i));
    // Must be an ASSERT: back() below is undefined on an empty clip.
    ASSERT_FALSE(clip.samples.empty()) << i;
    const float limit = static_cast<Sound>(i) == Sound::MusicLoop ? 30.f : 1.5f;
    EXPECT_LT(clip.seconds(), limit) << i;
    float peak = 0.f;
    for (float s : clip.samples) peak = std::max(peak, std::abs(s));
    EXPECT_LE(peak, 1.f) << i;
    EXPECT_GT(peak, 0.5f) << i << " is too quiet to hear";
    // A loop whose ends do not meet at silence clicks at every turn.
    EXPECT_LT(std::abs(clip.samples.back()), 0.01f) << i;
  }
  EXPECT_EQ(SoundBank::Find("music_main"), &SoundBank::Get(Sound::MusicLoop));
  EXPECT_EQ(SoundBank::Find("no-such-sound"), nullptr);
}

TEST(AudioAssetsTest, DamagedValuesAreLoggedAndLeaveTheDefaults) {
  namespace fs = std::filesystem;
  const fs::path path = TestSupport::PrivateFolder() / "audio.json";
  // The temporary stream closes at the end of this statement, so the text is on disk before it is
  // loaded. Three things are wrong in it: a volume of 3, a fade time given as text, and a track
  // entry with no MusicTrack.
  std::ofstream(path) << R"({"effectsVolume": 3, "musicVolume": 0.4, "TrackFadeoutTime": "long",
      "MusicSceneList": [{"SceneId": "Game"}, {"SceneId": "Lobby", "MusicTrack": "music_main"}]})";
  Platform::LogCapture log;
  Platform::Engine engine;
  Platform::GameObject& go = engine.scene().CreateGameObject("Sounds");
  auto& sounds = go.AddComponent<GameSounds>();
  Content::LoadAudioAssets(path.string(), sounds);
  EXPECT_FLOAT_EQ(sounds._effectsVolume, 0.7f);
  EXPECT_FLOAT_EQ(sounds._musicVolume, 0.4f);
  EXPECT_FLOAT_EQ(sounds._musicSettings.TrackFadeoutTime, 1.f);
  ASSERT_EQ(sounds._musicSettings.MusicSceneList.size(), 1u);
  EXPECT_EQ(sounds._musicSettings.MusicSceneList[0].SceneId, "Lobby");
  // One warning for each damaged value; the good volume and the good Lobby entry beside them are
  // still taken.
  EXPECT_EQ(log.Count(Platform::LogLevel::Warning, path.string()), 3);

  std::ofstream(path) << "{ not json";
  Content::LoadAudioAssets(path.string(), sounds);
  EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "is not a JSON object"), 1);
  fs::remove(path);
}

// The loudest moment the game has: the win jingle over the music while the
// duel's last hits land. Without the limiter bursts of samples sat at full
// scale.
TEST_F(GameSoundsTest, TheWinJingleOverDuelHitsAndMusicNeverClips) {
  Platform::AudioMixer m;
  m.SetEffectsVolume(0.7f);  // the shipped volumes
  m.SetMusicVolume(0.25f);
  m.PlayMusic(SoundBank::Get(Sound::MusicLoop), 1.f, 0.f);
  const int frames = static_cast<int>(SoundBank::Get(Sound::Win).seconds() * Platform::AudioClip::kSampleRate);
  // Two floats for each frame, hence the factor 2 here and in the offset passed to Mix.
  std::vector<float> out(static_cast<std::size_t>(2 * frames));
  float loudest = 0.f, sumOfSquares = 0.f;
  const int chunk = 512;
  for (int at = 0, n = 0; at < frames; at += chunk, ++n) {
    if (n == 0) m.PlayEffect(SoundBank::Get(Sound::Win), 1.f);
    if (n % 8 == 0) {  // a hit and a shot every 93 ms, on top
      m.PlayEffect(SoundBank::Get(Sound::Hit), 1.f);
      m.PlayEffect(SoundBank::Get(Sound::Shot), 1.f);
      m.PlayEffect(SoundBank::Get(Sound::EatDasher), 1.f);
    }
    // The last chunk is cut to what is left, or Mix would write past the buffer: 1300 frames would
    // go as 512, 512 and 276.
    const int count = std::min(chunk, frames - at);
    m.Mix(out.data() + 2 * at, count);
  }
  for (float s : out) {
    loudest = std::max(loudest, std::abs(s));
    sumOfSquares += s * s;
  }
  EXPECT_LT(loudest, 0.99f);
  EXPECT_GT(loudest, Platform::AudioMixer::kLimitThreshold) << "loud enough to need the limiter";
  const float rms = std::sqrt(sumOfSquares / static_cast<float>(out.size()));
  EXPECT_GT(rms, 0.1f) << "turned down, not silenced";
}

}  // namespace
