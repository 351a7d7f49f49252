#pragma once
#include <cstdint>

#include "platform/audio/AudioClip.h"

namespace Platform::Synth {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// One voice of a synthesised sound: a wave gliding from one frequency to
// another (exponentially, as the ear hears pitch) under a linear attack and an
// exponential release.
struct Note {
  float start = 0.f;    // seconds into the clip
  float length = 0.1f;  // seconds
  float fromHz = 440.f;
  float toHz = 440.f;
  Wave wave = Wave::Sine;
  float volume = 1.f;
  float attack = 0.005f;  // seconds
  float decay = 8.f;      // release rate, 1/seconds
};

// Adds the note into the clip, lengthening it as needed. Noise comes from its
// own generator, never the game's, so sounds do not disturb a seeded match.
void Add(AudioClip& clip, const Note& note);
// Scales the clip so its loudest sample has the given magnitude.
void Normalize(AudioClip& clip, float peak);
// A gentle one-pole low-pass; 0 < amount < 1, smaller is darker.
void LowPass(AudioClip& clip, float amount);

}  // namespace Platform::Synth
