#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace Platform::Synth {
namespace {

constexpr float kTwoPi = 6.28318530718f;

float Shape(Wave wave, float phase, std::uint32_t& noise) {
  switch (wave) {
    case Wave::Sine: return std::sin(kTwoPi * phase);
    case Wave::Triangle: return 4.f * std::abs(phase - 0.5f) - 1.f;
    case Wave::Square: return phase < 0.5f ? 0.6f : -0.6f;  // squares sound louder than their peak
    case Wave::Saw: return 2.f * phase - 1.f;
    case Wave::Noise:
      noise = noise * 1664525u + 1013904223u;
      return static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.f;
  }
  return 0.f;
}

}  // namespace

void Add(AudioClip& clip, const Note& note) {
  const float rate = static_cast<float>(AudioClip::kSampleRate);
  const auto first = static_cast<std::size_t>(std::max(0.f, note.start) * rate);
  const auto count = static_cast<std::size_t>(std::max(0.f, note.length) * rate);
  if (count == 0) return;
  if (clip.samples.size() < first + count) clip.samples.resize(first + count, 0.f);
  std::uint32_t noise = 0x9e3779b9u ^ static_cast<std::uint32_t>(first);
  const float ratio = note.fromHz > 0.f ? note.toHz / note.fromHz : 1.f;
  float phase = 0.f;
  for (std::size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / rate;
    const float along = static_cast<float>(i) / static_cast<float>(count);
    const float hz = note.fromHz * std::pow(ratio, along);
    phase += hz / rate;
    phase -= std::floor(phase);
    const float attack = note.attack > 0.f ? std::min(1.f, t / note.attack) : 1.f;
    // The tail always reaches silence at the note's end, so clips never click.
    const float release = std::exp(-note.decay * t) * std::min(1.f, (1.f - along) * 20.f);
    clip.samples[first + i] += Shape(note.wave, phase, noise) * note.volume * attack * release;
  }
}

void Normalize(AudioClip& clip, float peak) {
  float loudest = 0.f;
  for (float s : clip.samples) loudest = std::max(loudest, std::abs(s));
  if (loudest <= 0.f) return;
  const float gain = peak / loudest;
  for (float& s : clip.samples) s *= gain;
}

void LowPass(AudioClip& clip, float amount) {
  float state = 0.f;
  for (float& s : clip.samples) {
    state += amount * (s - state);
    s = state;
  }
}

}  // namespace Platform::Synth
