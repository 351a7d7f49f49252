/*
 * Builds the effects and the music from layered synthesiser tones and hands them out by Sound
 * value or by name. One static Bank holds a clip per Sound, each starting with a recipe and no
 * samples, and Audio::Make is asked to fill a clip when it is wanted. Clip and Find ask only while
 * a device is open; Get asks regardless. The Sound enum, the recipe table and kNames are matched
 * by position, so they must keep the same order.
 */
#include "presentation/SoundBank.h"

#include <array>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/Synth.h"
#include "platform/host/Engine.h"

namespace Presentation {
namespace {

using Platform::AudioClip;
using Platform::Synth::Add;
using Platform::Synth::Note;
using Platform::Synth::Wave;
using Sound = SoundBank::Sound;

// Equal temperament with note 69 at 440 Hz: twelve notes double the frequency, so note 81 gives
// 880 Hz and note 57 gives 220 Hz.
float Midi(int note) { return 440.f * std::pow(2.f, static_cast<float>(note - 69) / 12.f); }

AudioClip EatFood() {
  AudioClip c;
  Add(c, {0.f, 0.08f, Midi(81), Midi(88), Wave::Sine, 1.f, 0.002f, 30.f});
  // Follows the same glide an octave higher: 93 is 81 + 12 and 100 is 88 + 12.
  Add(c, {0.f, 0.06f, Midi(93), Midi(100), Wave::Triangle, 0.25f, 0.002f, 40.f});
  return c;
}

AudioClip EatDasher() {
  AudioClip c;
  Add(c, {0.f, 0.05f, 900.f, 900.f, Wave::Noise, 0.35f, 0.001f, 60.f});
  Add(c, {0.f, 0.16f, Midi(57), Midi(69), Wave::Square, 0.7f, 0.003f, 14.f});
  // Enters at 0.09 s, while the square tone still runs to 0.16 s, so the two overlap instead of
  // leaving a gap.
  Add(c, {0.09f, 0.2f, Midi(76), Midi(81), Wave::Triangle, 0.8f, 0.003f, 12.f});
  Platform::Synth::LowPass(c, 0.5f);
  return c;
}

AudioClip Eaten() {
  AudioClip c;
  Add(c, {0.f, 0.6f, Midi(64), Midi(40), Wave::Saw, 0.8f, 0.005f, 3.f});
  Add(c, {0.f, 0.6f, Midi(52), Midi(28), Wave::Sine, 0.6f, 0.005f, 3.f});
  Platform::Synth::LowPass(c, 0.25f);
  return c;
}

AudioClip Shot() {
  AudioClip c;
  Add(c, {0.f, 0.14f, 1.f, 1.f, Wave::Noise, 0.6f, 0.001f, 30.f});
  Add(c, {0.f, 0.18f, 320.f, 70.f, Wave::Sine, 1.f, 0.001f, 16.f});
  Platform::Synth::LowPass(c, 0.35f);
  return c;
}

AudioClip Hit() {
  AudioClip c;
  Add(c, {0.f, 0.2f, 170.f, 55.f, Wave::Sine, 1.f, 0.001f, 14.f});
  Add(c, {0.f, 0.04f, 1.f, 1.f, Wave::Noise, 0.4f, 0.001f, 80.f});
  return c;
}

AudioClip Win() {
  AudioClip c;
  const int notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    const float length = i == 3 ? 0.7f : 0.2f;
    // Notes start 0.11 s apart but last 0.2 s, so each runs into the next. The last starts at 0.33
    // s and is held for 0.7 s.
    Add(c, {0.11f * static_cast<float>(i), length, Midi(notes[i]), Midi(notes[i]), Wave::Triangle, 0.8f, 0.004f,
            i == 3 ? 3.f : 9.f});
    Add(c, {0.11f * static_cast<float>(i), length, Midi(notes[i] + 12), Midi(notes[i] + 12), Wave::Sine, 0.2f, 0.004f,
            10.f});
  }
  return c;
}

AudioClip Fail() {
  AudioClip c;
  const int notes[] = {67, 63, 60};
  for (int i = 0; i < 3; ++i) {
    const float length = i == 2 ? 0.8f : 0.26f;
    // The last note sags to 97 percent of its pitch, from about 262 Hz to 254 Hz; the others hold
    // theirs.
    Add(c, {0.22f * static_cast<float>(i), length, Midi(notes[i]), Midi(notes[i]) * (i == 2 ? 0.97f : 1.f), Wave::Saw,
            0.6f, 0.01f, i == 2 ? 2.5f : 6.f});
  }
  Platform::Synth::LowPass(c, 0.2f);
  return c;
}

AudioClip Button() {
  AudioClip c;
  Add(c, {0.f, 0.045f, 1400.f, 1100.f, Wave::Sine, 1.f, 0.001f, 60.f});
  Add(c, {0.f, 0.03f, 700.f, 700.f, Wave::Triangle, 0.3f, 0.001f, 80.f});
  return c;
}

// Eight bars of a calm I-vi-IV-V loop at 100 bpm: soft pads, a plucked
// arpeggio and a round bass. Every note ends before the loop does, so the
// seam is silent.
AudioClip MusicLoop() {
  AudioClip c;
  constexpr float beat = 0.6f;
  // A bar lasts 2.4 s, so the eight bars take 19.2 s and the four chords go round twice.
  constexpr float bar = 4.f * beat;
  const std::array<std::array<int, 3>, 4> chords{{{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}};
  const int arpeggio[] = {0, 1, 2, 1, 0, 2, 1, 2};
  for (int b = 0; b < 8; ++b) {
    const auto& chord = chords[static_cast<std::size_t>(b % 4)];
    const float t = bar * static_cast<float>(b);
    for (int n : chord) Add(c, {t, bar * 0.98f, Midi(n), Midi(n), Wave::Triangle, 0.12f, 0.4f, 0.6f});
    Add(c, {t, bar * 0.49f, Midi(chord[0] - 24), Midi(chord[0] - 24), Wave::Sine, 0.45f, 0.02f, 1.5f});
    // Seven notes above the first bass note, a fifth: for the first chord 60 - 24 = 36, then 60 -
    // 17 = 43. It enters at 1.2 s, just after the first has ended at 1.176 s.
    Add(c, {t + 2.f * beat, bar * 0.49f, Midi(chord[0] - 17), Midi(chord[0] - 17), Wave::Sine, 0.35f, 0.02f, 1.5f});
    for (int i = 0; i < 8; ++i) {
      const int n = chord[static_cast<std::size_t>(arpeggio[i])] + 12;
      // Steps are 0.3 s apart and notes last 0.28 s, so plucks do not overlap.
      Add(c, {t + 0.5f * beat * static_cast<float>(i), 0.28f, Midi(n), Midi(n), Wave::Sine, 0.22f, 0.004f, 7.f});
    }
  }
  // The last pad ends at 16.8 + 2.352 = 19.152 s; the zeros fill the rest up to 19.2 s, which
  // keeps the loop in time.
  c.samples.resize(static_cast<std::size_t>(8.f * bar * AudioClip::kSampleRate), 0.f);
  Platform::Synth::LowPass(c, 0.3f);
  return c;
}

// Each recipe makes its clip at the loudness every sound shares.
template <AudioClip (*Make)()>
void Recipe(AudioClip& clip) {
  clip = Make();
  // Comes last, because layering and filtering change the level.
  Platform::Synth::Normalize(clip, 0.9f);
}

// The clips stay at these addresses for the whole run (the mixer borrows
// them); only their samples come and go.
struct Bank {
  std::array<AudioClip, static_cast<std::size_t>(Sound::Count)> clips;
  Bank() { Unmake(); }
  // Assigns into the existing array elements, so a clip loses its samples but keeps its address.
  void Unmake() {
    const std::array<AudioClip::Recipe, static_cast<std::size_t>(Sound::Count)> recipes{
        &Recipe<EatFood>, &Recipe<EatDasher>, &Recipe<Eaten>,  &Recipe<Shot>,     &Recipe<Hit>,
        &Recipe<Win>,     &Recipe<Fail>,      &Recipe<Button>, &Recipe<MusicLoop>};
    for (std::size_t i = 0; i < clips.size(); ++i) clips[i] = AudioClip{{}, recipes[i]};
  }
};

// Built on first use, so the bank exists whenever it is reached, even during static
// initialisation.
Bank& B() {
  static Bank bank;
  return bank;
}

// Each engine starts with nothing synthesised. The device is closed first, so
// no mixing reads samples being dropped (closing twice is harmless).
const bool kResetRegistered = Platform::Engine::RegisterReset([] {
  Platform::Audio::Reset();
  B().Unmake();
});

AudioClip& ClipOf(std::size_t i) {
  AudioClip& clip = B().clips[i];
  // Only a device hears it: without one the mixer keeps the clip unmade.
  if (Platform::Audio::deviceOpen()) Platform::Audio::Make(clip);
  (void)kResetRegistered;
  return clip;
}

constexpr std::array<std::string_view, static_cast<std::size_t>(Sound::Count)> kNames{
    "eat_food", "eat_dasher", "eaten", "shot", "hit", "win", "fail", "button", "music_main"};

}  // namespace

const Platform::AudioClip& SoundBank::Get(Sound sound) {
  AudioClip& clip = B().clips[static_cast<std::size_t>(sound)];
  Platform::Audio::Make(clip);
  return clip;
}

const Platform::AudioClip& SoundBank::Clip(Sound sound) { return ClipOf(static_cast<std::size_t>(sound)); }

const Platform::AudioClip* SoundBank::Find(std::string_view name) {
  // Names must match exactly. An unknown name makes no clip.
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return &ClipOf(i);
  return nullptr;
}

}  // namespace Presentation
