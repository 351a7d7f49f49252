#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {

// Gives the gain change per frame: a fade from 0 to 1 over 2 seconds is 1 / 88200. The small floor
// keeps the step above zero when the gain need not change.
float StepFor(float gainChange, float seconds) {
  if (seconds <= 0.f) return 1e9f;  // jumps at once
  return std::max(gainChange, 1e-6f) / (seconds * AudioClip::kSampleRate);
}

// The release of the limiter's envelope: a peak's gain reduction fades out
// over about 80 ms, slowly enough that it does not pump within a note.
const float kLimiterRelease = std::exp(-1.f / (0.08f * AudioClip::kSampleRate));

}  // namespace

float AudioMixer::LimitedGain(float envelope) {
  if (envelope <= kLimitThreshold) return 1.f;
  // Above the knee the level bends smoothly towards the ceiling and never
  // reaches it.
  const float room = kLimitCeiling - kLimitThreshold;
  const float level = kLimitThreshold + room * std::tanh((envelope - kLimitThreshold) / room);
  return level / envelope;
}

void AudioMixer::PlayEffect(const AudioClip& clip, float volume) {
  if (_paused || !clip.playable() || volume <= 0.f) return;
  Voice* slot = &_voices[0];
  for (Voice& v : _voices) {
    if (!v.clip) {
      slot = &v;
      break;
    }
    if (v.started < slot->started) slot = &v;
  }
  *slot = Voice{&clip, 0, volume, ++_effectsStarted};
}

void AudioMixer::PlayMusic(const AudioClip& clip, float volume, float fadeSeconds) {
  if (!clip.playable()) return;
  if (_music == &clip && !_pendingMusic) {
    _musicTarget = volume;
    _musicStep = StepFor(std::abs(volume - _musicGain), fadeSeconds);
    return;
  }
  if (!_music || _musicGain <= 0.f) {
    _music = &clip;
    _musicPosition = 0;
    _musicGain = 0.f;
    _musicTarget = volume;
    _musicStep = StepFor(volume, fadeSeconds);
    _pendingMusic = nullptr;
    return;
  }
  _pendingMusic = &clip;
  _pendingVolume = volume;
  _pendingFade = fadeSeconds;
  _musicTarget = 0.f;
  _musicStep = StepFor(_musicGain, fadeSeconds);
}

void AudioMixer::StopMusic(float fadeSeconds) {
  _pendingMusic = nullptr;
  if (!_music) return;
  _musicTarget = 0.f;
  _musicStep = StepFor(_musicGain, fadeSeconds);
}

float AudioMixer::NextMusicSample() {
  if (!_music) return 0.f;
  if (_musicGain < _musicTarget) {
    _musicGain = std::min(_musicTarget, _musicGain + _musicStep);
  } else if (_musicGain > _musicTarget) {
    _musicGain = std::max(_musicTarget, _musicGain - _musicStep);
  }
  const std::vector<float>& samples = _music->samples;
  float sample = 0.f;  // an unmade track fades in and out silently
  if (!samples.empty()) {
    sample = samples[_musicPosition] * _musicGain;
    if (++_musicPosition >= samples.size()) _musicPosition = 0;
  }
  if (_musicGain <= 0.f && _musicTarget <= 0.f) {
    _music = nullptr;
    if (_pendingMusic) {
      const AudioClip* next = _pendingMusic;
      _pendingMusic = nullptr;
      PlayMusic(*next, _pendingVolume, _pendingFade);
    }
  }
  return sample;
}

void AudioMixer::Mix(float* out, int frames) {
  if (_paused) {
    std::fill(out, out + 2 * frames, 0.f);
    return;
  }
  for (int f = 0; f < frames; ++f) {
    float sum = NextMusicSample() * _musicVolume;
    for (Voice& v : _voices) {
      if (!v.clip) continue;
      const std::vector<float>& samples = v.clip->samples;
      if (samples.empty()) {  // unmade: over at once
        v.clip = nullptr;
        continue;
      }
      sum += samples[v.position] * v.volume * _effectsVolume;
      if (++v.position >= samples.size()) v.clip = nullptr;
    }
    // The envelope jumps up with a peak at once (no sample gets past the
    // ceiling) and falls back slowly.
    _limiterEnvelope = std::max(std::abs(sum), _limiterEnvelope * kLimiterRelease);
    const float s = sum * LimitedGain(_limiterEnvelope);
    out[2 * f] = s;
    out[2 * f + 1] = s;
  }
}

int AudioMixer::activeEffects() const {
  return static_cast<int>(std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.clip; }));
}

void AudioMixer::Clear() {
  // The volume settings survive; the pause flag is reset with the rest.
  const float effects = _effectsVolume, music = _musicVolume;
  *this = AudioMixer{};
  _effectsVolume = effects;
  _musicVolume = music;
}

}  // namespace Platform
