/*
 * Produces sound frame by frame from a fixed set of effect voices and one music track. The play
 * and stop calls only set up voices, gain targets and fade steps; Mix then advances them one frame
 * at a time. Changing tracks parks the new one as pending until NextMusicSample has faded the old
 * one out. The class takes no lock, so callers on several threads must keep Mix apart from the
 * other calls.
 */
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

}  // namespace

void AudioMixer::PlayEffect(const AudioClip& clip, float volume) {
  if (_paused || clip.samples.empty() || volume <= 0.f) return;
  Voice* slot = &_voices[0];
  // A free voice ends the search; otherwise slot ends on the lowest start number, the oldest
  // effect.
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
  if (clip.samples.empty()) return;
  // The same track keeps its position and only glides to the new volume, which also revives one
  // that StopMusic is fading out.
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
  // A further request during the fade replaces this one, so the last track asked for wins.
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
  const float sample = _music->samples[_musicPosition] * _musicGain;
  if (++_musicPosition >= _music->samples.size()) _musicPosition = 0;
  // The old track is cleared before PlayMusic is called, so that the pending one takes the
  // start-at-once branch there. Its first sample is heard in the next frame.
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
      sum += v.clip->samples[v.position] * v.volume * _effectsVolume;
      if (++v.position >= v.clip->samples.size()) v.clip = nullptr;
    }
    const float s = std::clamp(sum, -1.f, 1.f);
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
