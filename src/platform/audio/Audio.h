#pragma once
#include "platform/audio/AudioClip.h"

namespace Platform {

class AudioMixer;

// The engine's audio output: one SDL device fed by one AudioMixer. Without a
// device (none on the machine, or never opened, as in headless runs) every
// call still works and nothing is heard; opening never reports an error, only
// one information line. The global pause (AudioListener) and the
// application's suspension both silence the output.
class Audio {
 public:
  // True when a device plays; false leaves the game silent.
  static bool OpenDevice();
  static void CloseDevice();
  static bool deviceOpen();

  // Runs a clip's recipe once (nothing for a made clip). The samples are
  // synthesised outside the device's lock and swapped in under it, since the
  // mixer may hold the clip already.
  static void Make(AudioClip& clip);

  static void PlayEffect(const AudioClip& clip, float volume = 1.f);
  static void PlayMusic(const AudioClip& clip, float volume, float fadeSeconds);
  static void StopMusic(float fadeSeconds);
  static void SetEffectsVolume(float volume);
  static void SetMusicVolume(float volume);
  // The application lost focus or was minimised.
  static void SetSuspended(bool suspended);

  // Tests read and drive the mixer directly when no device is open.
  static AudioMixer& mixer();
  static void Reset();
};

}  // namespace Platform
