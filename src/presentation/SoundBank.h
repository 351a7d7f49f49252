#pragma once
#include <string_view>

namespace Platform {
struct AudioClip;
}

namespace Presentation {

// The game's sounds, synthesised once at start-up (no sound files ship).
class SoundBank {
 public:
  enum class Sound { EatFood, EatDasher, Eaten, Shot, Hit, Win, Fail, Button, MusicLoop, Count };

  static const Platform::AudioClip& Get(Sound sound);
  // The clip of a sound event named in the audio settings; null for an unknown name.
  static const Platform::AudioClip* Find(std::string_view name);
};

}  // namespace Presentation
