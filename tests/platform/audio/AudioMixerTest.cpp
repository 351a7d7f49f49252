#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/AudioMixer.h"

namespace {

using Platform::AudioClip;
using Platform::AudioMixer;

AudioClip Constant(float value, std::size_t length) {
  AudioClip c;
  c.samples.assign(length, value);
  return c;
}

std::vector<float> Mix(AudioMixer& m, int frames) {
  // The filler lies outside the output range of -1 to 1, so a sample that Mix leaves unwritten
  // shows up in the comparison.
  std::vector<float> out(static_cast<std::size_t>(2 * frames), -7.f);
  m.Mix(out.data(), frames);
  return out;
}

// After two frames b is used up and a alone gives 0.5*0.5 = 0.25; the fourth frame is past both.
// These values are exact in binary, so plain equality is enough.
TEST(AudioMixerTest, EffectsAddUpWithTheirVolumesAndEndWithTheirClip) {
  AudioMixer m;
  const AudioClip a = Constant(0.5f, 3), b = Constant(0.25f, 2);
  m.SetEffectsVolume(0.5f);
  m.PlayEffect(a, 1.f);
  m.PlayEffect(b, 2.f);
  const std::vector<float> out = Mix(m, 4);
  // Both channels carry the same mono sum: 0.5*0.5 + 0.25*2*0.5 while both play.
  const std::vector<float> expected{0.5f, 0.5f, 0.5f, 0.5f, 0.25f, 0.25f, 0.f, 0.f};
  EXPECT_EQ(out, expected);
  EXPECT_EQ(m.activeEffects(), 0);
}

TEST(AudioMixerTest, TheLimiterPassesQuietSumsAndBendsLoudOnesUnderTheCeiling) {
  struct Case {
    float each;  // two voices of this constant
    float low, high;
  };
  const Case cases[] = {
      {0.3f, 0.6f, 0.6f},  // under the knee: untouched
      {AudioMixer::kLimitThreshold / 2.f, AudioMixer::kLimitThreshold, AudioMixer::kLimitThreshold},  // on it
      {0.45f, 0.75f, 0.9f},  // a little over: turned down, not flattened
      {0.9f, 0.95f, 0.98f},  // far over: close under the ceiling
      {-0.9f, -0.98f, -0.95f},
      {4.f, 0.95f, 0.98f},  // however loud
  };
  for (const Case& c : cases) {
    AudioMixer m;
    const AudioClip clip = Constant(c.each, 4);
    m.PlayEffect(clip, 1.f);
    m.PlayEffect(clip, 1.f);
    const std::vector<float> out = Mix(m, 1);
    EXPECT_GE(out[0], c.low) << "two voices of " << c.each;
    EXPECT_LE(out[0], c.high) << "two voices of " << c.each;
    EXPECT_EQ(out[0], out[1]);
  }
}

TEST(AudioMixerTest, AfterAPeakTheGainComesBackWithinAFifthOfASecond) {
  AudioMixer m;
  const AudioClip burst = Constant(2.f, 10), quiet = Constant(0.5f, AudioClip::kSampleRate);
  m.PlayEffect(burst, 1.f);
  m.PlayEffect(quiet, 1.f);
  std::vector<float> out = Mix(m, 10);
  EXPECT_LT(out[0], 1.f);
  out = Mix(m, 1);
  EXPECT_LT(out[0], 0.45f) << "just after the peak the quiet voice is still turned down";
  out = Mix(m, AudioClip::kSampleRate / 5);
  EXPECT_FLOAT_EQ(out[out.size() - 2], 0.5f) << "and back to its own level 0.2 s later";
}

// The first voice is faintly audible and the fillers are silent. If a filler were replaced
// instead, the sum would be 0.51 and not 0.5.
TEST(AudioMixerTest, AFullMixerReplacesTheVoiceThatPlayedLongest) {
  AudioMixer m;
  const AudioClip first = Constant(0.01f, 100), other = Constant(0.f, 100), last = Constant(0.5f, 100);
  m.PlayEffect(first, 1.f);
  for (int i = 1; i < AudioMixer::kVoices; ++i) m.PlayEffect(other, 1.f);
  EXPECT_EQ(m.activeEffects(), AudioMixer::kVoices);
  m.PlayEffect(last, 1.f);
  EXPECT_EQ(m.activeEffects(), AudioMixer::kVoices);
  // The first voice is gone: only the newest one is heard.
  EXPECT_FLOAT_EQ(Mix(m, 1)[0], 0.5f);
}

// The ramp has a different value in each sample, so the value heard after the pause tells the
// position: 0.2 means that the two paused frames did not move it.
TEST(AudioMixerTest, PauseSilencesFreezesAndDropsNewEffects) {
  AudioMixer m;
  AudioClip ramp;
  ramp.samples = {0.1f, 0.2f, 0.3f, 0.4f};
  m.PlayEffect(ramp, 1.f);
  EXPECT_FLOAT_EQ(Mix(m, 1)[0], 0.1f);
  m.SetPaused(true);
  const AudioClip other = Constant(0.5f, 4);
  m.PlayEffect(other, 1.f);
  EXPECT_EQ(Mix(m, 2), (std::vector<float>(4, 0.f)));
  m.SetPaused(false);
  // Resumes where it stopped; the effect asked for while paused never sounds.
  EXPECT_FLOAT_EQ(Mix(m, 1)[0], 0.2f);
  EXPECT_EQ(m.activeEffects(), 1);
}

TEST(AudioMixerTest, MusicLoopsWithoutAGap) {
  AudioMixer m;
  AudioClip track;
  track.samples = {0.1f, 0.2f, 0.3f};
  m.PlayMusic(track, 1.f, 0.f);
  // Seven frames over a three-sample track pass the seam twice and end on the first sample again.
  const std::vector<float> out = Mix(m, 7);
  const std::vector<float> left{out[0], out[2], out[4], out[6], out[8], out[10], out[12]};
  const std::vector<float> expected{0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f};
  ASSERT_EQ(left.size(), expected.size());
  for (std::size_t i = 0; i < left.size(); ++i) EXPECT_FLOAT_EQ(left[i], expected[i]) << i;
}

TEST(AudioMixerTest, ANewTrackFadesTheOldOneOutFirst) {
  AudioMixer m;
  const AudioClip a = Constant(1.f, 1000), b = Constant(-1.f, 1000);
  m.PlayMusic(a, 1.f, 0.f);
  Mix(m, 1);
  // Fades are given in seconds; dividing by the sample rate turns a number of frames into that.
  const float fade = 100.f / AudioClip::kSampleRate;  // 100 frames
  m.PlayMusic(b, 1.f, fade);
  // Old track (positive) falls to silence, then the new one (negative) rises:
  // the left channel never goes up on the way.
  const std::vector<float> out = Mix(m, 210);
  EXPECT_EQ(m.music(), &b);
  EXPECT_GT(out[0], 0.9f);
  EXPECT_LT(out[2 * 209], -0.9f);
  for (std::size_t i = 2; i < out.size(); i += 2) EXPECT_LE(out[i], out[i - 2] + 1e-6f) << i / 2;
  // Near the middle both are quiet: no moment where the two are summed loud.
  for (std::size_t f = 95; f < 106; ++f) EXPECT_LT(std::abs(out[2 * f]), 0.1f) << f;
}

TEST(AudioMixerTest, StopMusicFadesToSilenceAndForgetsTheTrack) {
  AudioMixer m;
  const AudioClip a = Constant(1.f, 1000);
  m.PlayMusic(a, 0.5f, 0.f);
  EXPECT_FLOAT_EQ(Mix(m, 1)[0], 0.5f);
  m.StopMusic(10.f / AudioClip::kSampleRate);
  // Twenty frames go well past the ten-frame fade, so the track must be gone by now.
  Mix(m, 20);
  EXPECT_EQ(m.music(), nullptr);
  EXPECT_EQ(Mix(m, 1), (std::vector<float>{0.f, 0.f}));
}

}  // namespace
