#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioMixer.h"
#include "platform/log/LogCapture.h"
#include "support/PrivateFolder.h"

namespace {

using Platform::Audio;

class AudioDeviceTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Audio::Reset();
    unsetenv("SDL_AUDIODRIVER");
  }
  Platform::AudioClip clip{std::vector<float>(64, 0.5f)};
};

TEST_F(AudioDeviceTest, NoDeviceMeansSilenceWithoutAnError) {
  // An unknown driver name makes opening fail on every machine, with or without a sound card.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Platform::LogCapture log;
  EXPECT_FALSE(Audio::OpenDevice());
  EXPECT_FALSE(Audio::deviceOpen());
  Audio::PlayEffect(clip);
  Audio::PlayMusic(clip, 1.f, 0.5f);
  Audio::SetSuspended(true);
  Audio::CloseDevice();
  EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
  EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 0);
  EXPECT_EQ(log.Count(Platform::LogLevel::Info, "playing silently"), 1);
}

// On a machine without a sound card the sound libraries under SDL print their
// own errors; a player must see only our one line.
TEST_F(AudioDeviceTest, LookingForAnOutputPrintsNothingOfTheSoundLibraries) {
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  std::string path = (TestSupport::PrivateFolder() / "stderr-XXXXXX").string();
  const int capture = mkstemp(path.data());
  ASSERT_GE(capture, 0);
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  dup2(capture, STDERR_FILENO);
  Platform::Log::SetConsoleEnabled(false);
  Audio::OpenDevice();
  Audio::CloseDevice();
  Platform::Log::SetConsoleEnabled(true);
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  const off_t written = lseek(capture, 0, SEEK_END);
  std::string text(static_cast<std::size_t>(written), '\0');
  pread(capture, text.data(), text.size(), 0);
  close(capture);
  unlink(path.c_str());
  EXPECT_EQ(text, "");
}

TEST_F(AudioDeviceTest, ADeviceOpensPlaysAndCloses) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "SDL's dummy audio driver runs on a thread; the browser build has none";
#endif
  // SDL's dummy driver consumes audio like a real device, with no hardware.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_TRUE(Audio::OpenDevice());
  EXPECT_TRUE(Audio::deviceOpen());
  EXPECT_TRUE(Audio::OpenDevice()) << "opening twice keeps the one device";
  Audio::PlayEffect(clip);
  Audio::CloseDevice();
  EXPECT_FALSE(Audio::deviceOpen());
}

TEST_F(AudioDeviceTest, TheGlobalPauseDropsEffectsAskedForMeanwhile) {
  // No device is open here, yet the effect counts as active. The zero further down is therefore
  // due to the pause and not to the missing device.
  Audio::PlayEffect(clip);
  EXPECT_EQ(Audio::mixer().activeEffects(), 1);
  Audio::Reset();
  Audio::SetSuspended(true);
  Audio::PlayEffect(clip);
  EXPECT_EQ(Audio::mixer().activeEffects(), 0);
}

int g_made = 0;
void TwoSamples(Platform::AudioClip& clip) {
  ++g_made;
  clip.samples = {0.25f, 0.5f};
}

// A clip made on demand: the mixer holds it before it has samples and plays
// it as silence; Make fills it once, while the mixer holds it too.
TEST_F(AudioDeviceTest, AClipMadeOnDemandIsSilentUntilMadeAndMadeOnce) {
  g_made = 0;
  Platform::AudioClip lazy{{}, &TwoSamples};
  Platform::AudioMixer& m = Audio::mixer();
  Audio::PlayMusic(lazy, 1.f, 0.f);
  Audio::PlayEffect(lazy);
  EXPECT_EQ(m.music(), &lazy);
  EXPECT_EQ(m.activeEffects(), 1);
  std::vector<float> out(4, -7.f);
  m.Mix(out.data(), 2);
  EXPECT_EQ(out, std::vector<float>(4, 0.f));
  EXPECT_EQ(m.activeEffects(), 0) << "an unmade effect is over at once";
  EXPECT_EQ(g_made, 0);

  Audio::Make(lazy);
  Audio::Make(lazy);
  EXPECT_EQ(g_made, 1);
  m.Mix(out.data(), 2);
  EXPECT_EQ(out, (std::vector<float>{0.25f, 0.25f, 0.5f, 0.5f})) << "the track plays from its start";

  const Platform::AudioClip nothing;  // neither samples nor a recipe
  Audio::PlayEffect(nothing);
  EXPECT_EQ(m.activeEffects(), 0);
}

}  // namespace
