#pragma once
#include <vector>

namespace Platform {

// A sound held in memory: mono samples in [-1, 1] at the mixer's rate.
//
// A clip may be made on demand: it then carries its recipe and no samples
// until Audio::Make runs it, so a run that never hears a sound (headless, no
// device) never spends the time synthesising it. The mixer takes such a clip
// like any other and plays it as silence while it is unmade.
struct AudioClip {
  static constexpr int kSampleRate = 44100;
  using Recipe = void (*)(AudioClip&);
  std::vector<float> samples;
  Recipe recipe = nullptr;

  float seconds() const { return static_cast<float>(samples.size()) / kSampleRate; }
  // Has samples, or a recipe to make them.
  bool playable() const { return !samples.empty() || recipe; }
};

}  // namespace Platform
