#pragma once
#include <string_view>

namespace Platform {
struct AudioClip;
}

namespace Presentation {

// The game's sounds, synthesised (no sound files ship) the first time they are
// asked for while an audio device is open, and kept: a run without a device
// hands the mixer clips that are never made. Each engine starts unmade.
class SoundBank {
 public:
  enum class Sound { EatFood, EatDasher, Eaten, Shot, Hit, Win, Fail, Button, MusicLoop, Count };

  // The clip to play: made if a device is open, else unmade (no samples).
  static const Platform::AudioClip& Clip(Sound sound);
  // The clip with its samples, made now if it was not.
  static const Platform::AudioClip& Get(Sound sound);
  // The clip of a sound event named in the audio settings, as Clip; null for
  // an unknown name.
  static const Platform::AudioClip* Find(std::string_view name);
};

}  // namespace Presentation
