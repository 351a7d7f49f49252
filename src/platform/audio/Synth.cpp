#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace Platform::Synth {
namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr int kSineSize = 4096;

// One period of a sine, sampled finely enough that reading it with linear
// interpolation is far below hearing; much cheaper than std::sin per sample.
struct SineTable {
  float values[kSineSize + 1];
  SineTable() {
    for (int i = 0; i <= kSineSize; ++i) values[i] = std::sin(kTwoPi * static_cast<float>(i) / kSineSize);
  }
};

float Sine(float phase) {
  static const SineTable table;
  const float at = phase * kSineSize;
  const int i = std::min(kSineSize - 1, static_cast<int>(at));
  const float t = at - static_cast<float>(i);
  return table.values[i] + (table.values[i + 1] - table.values[i]) * t;
}

float Shape(Wave wave, float phase, std::uint32_t& noise) {
  switch (wave) {
    case Wave::Sine: return Sine(phase);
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
  // Pitch and release advance by a fixed factor per sample: the glide is
  // exponential and the tail decays exponentially without a pow or exp each.
  const double ratio = note.fromHz > 0.f ? static_cast<double>(note.toHz) / note.fromHz : 1.0;
  const double glide = std::pow(ratio, 1.0 / static_cast<double>(count));
  const double fall = std::exp(-static_cast<double>(note.decay) / rate);
  const float attackSamples = std::max(0.f, note.attack) * rate;
  double hz = note.fromHz;
  double release = 1.0;
  float phase = 0.f;
  for (std::size_t i = 0; i < count; ++i) {
    phase += static_cast<float>(hz) / rate;
    phase -= std::floor(phase);
    hz *= glide;
    const float attack = attackSamples > 0.f ? std::min(1.f, static_cast<float>(i) / attackSamples) : 1.f;
    // The tail always reaches silence at the note's end, so clips never click.
    const float tail = std::min(1.f, static_cast<float>(count - i) / static_cast<float>(count) * 20.f);
    clip.samples[first + i] +=
        Shape(note.wave, phase, noise) * note.volume * attack * static_cast<float>(release) * tail;
    release *= fall;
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
