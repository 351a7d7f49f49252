#pragma once
#include <string>

namespace Content {

// Tunable numbers of the effect templates, read from assets/effects.json.
struct EffectSettings {
  struct Burst {
    float lifeTime;
    int count;  // particles in the burst
  };
  Burst tileBurst{1.2f, 16};
  Burst victoryConfetti{3.5f, 90};
  Burst bulletHitPuff{0.5f, 8};
  float blotSize = 1.2f;

  // A missing or damaged file, or a bad value, is logged with the file's name
  // and leaves the defaults in place.
  static EffectSettings Load(const std::string& path);
  static EffectSettings Parse(const std::string& text, const std::string& sourceName);
  // assets/effects.json beside the working folder or the executable.
  static std::string DefaultPath();
};

}  // namespace Content
