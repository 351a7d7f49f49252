#pragma once
#include <vector>

namespace Platform {

// A sound held in memory: mono samples in [-1, 1] at the mixer's rate.
struct AudioClip {
  static constexpr int kSampleRate = 44100;
  std::vector<float> samples;

  float seconds() const { return static_cast<float>(samples.size()) / kSampleRate; }
};

}  // namespace Platform
