#pragma once
#include <array>
#include <cstdint>

#include "platform/audio/AudioClip.h"

namespace Platform {

// Mixes short effects and one looping music track into interleaved stereo
// floats. Pure and allocation-free: the device's callback calls Mix, tests call
// it directly. Clips are borrowed and must outlive their playback; a clip not
// made yet (AudioClip's recipe) sounds as silence.
//
// - At most kVoices effects sound at once; a new one then replaces the voice
//   that has played longest.
// - While paused, Mix writes silence and nothing advances; effects asked for
//   while paused are dropped, so unpausing never releases a burst of them.
// - A new music track first fades the current one out, then fades in.
// - A soft limiter on the sum keeps every sample inside (-1, 1).
class AudioMixer {
 public:
  static constexpr int kVoices = 16;

  void PlayEffect(const AudioClip& clip, float volume);
  void PlayMusic(const AudioClip& clip, float volume, float fadeSeconds);
  void StopMusic(float fadeSeconds);

  void SetEffectsVolume(float volume) { _effectsVolume = volume; }
  void SetMusicVolume(float volume) { _musicVolume = volume; }
  void SetPaused(bool paused) { _paused = paused; }
  bool paused() const { return _paused; }

  // Writes `frames` stereo frames (2 * frames floats). A soft limiter keeps
  // them inside (-1, 1): a sum up to kLimitThreshold passes unchanged, louder
  // passages are turned down smoothly (at once on a peak, recovering over
  // about 80 ms), so nothing clips.
  void Mix(float* out, int frames);
  static constexpr float kLimitThreshold = 0.75f;
  static constexpr float kLimitCeiling = 0.98f;
  // The limiter's gain for a signal envelope: 1 up to the threshold, then
  // bringing the envelope under the ceiling.
  static float LimitedGain(float envelope);

  int activeEffects() const;
  const AudioClip* music() const { return _music; }
  // The music's current gain, fades included (0 to the track's volume).
  float musicGain() const { return _musicGain; }

  void Clear();

 private:
  struct Voice {
    const AudioClip* clip = nullptr;
    std::uint32_t position = 0;
    float volume = 0.f;
    std::uint64_t started = 0;
  };

  float NextMusicSample();

  std::array<Voice, kVoices> _voices{};
  std::uint64_t _effectsStarted = 0;
  float _effectsVolume = 1.f;
  float _musicVolume = 1.f;
  bool _paused = false;
  float _limiterEnvelope = 0.f;

  const AudioClip* _music = nullptr;
  std::uint32_t _musicPosition = 0;
  float _musicGain = 0.f;
  float _musicTarget = 0.f;
  float _musicStep = 0.f;  // gain change per frame, always positive
  const AudioClip* _pendingMusic = nullptr;
  float _pendingVolume = 0.f;
  float _pendingFade = 0.f;
};

}  // namespace Platform
