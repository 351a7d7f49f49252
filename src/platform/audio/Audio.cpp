/*
 * Connects one AudioMixer to an SDL output device. SDL's audio thread pulls sound through
 * Callback, while the playback and volume calls change the same mixer under the device lock; with
 * no device open there is no such thread and the lock does nothing. The mixer and the suspended
 * flag outlive the device, so sounds can be requested before it opens or after it closes.
 */
#include "platform/audio/Audio.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <utility>

#include "platform/app/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/host/Engine.h"
#include "platform/log/Log.h"

namespace Platform {
namespace {

struct Output {
  AudioMixer mixer;
  SDL_AudioDeviceID device = 0;
  bool suspended = false;
};

Output& O() {
  static Output output;
  return output;
}

const bool audioRegistered = Engine::RegisterReset([] { Audio::Reset(); });

// Runs on SDL's audio thread, under the device lock that the main thread's
// calls take too.
void Callback(void*, Uint8* stream, int bytes) {
  Output& o = O();
  // Worked out afresh for each buffer, so a change to either pause source is heard from the next
  // buffer on.
  o.mixer.SetPaused(AudioListener::pause() || o.suspended);
  // A frame is two floats, 8 bytes, so a buffer of 8192 bytes asks for 1024 frames.
  o.mixer.Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

// Main-thread changes to the mixer while the callback may be mixing.
class Locked {
 public:
  Locked() {
    if (O().device) SDL_LockAudioDevice(O().device);
  }
  ~Locked() {
    if (O().device) SDL_UnlockAudioDevice(O().device);
  }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
};

// The sound libraries under SDL print their own complaints to stderr when the
// machine has no sound card; the one line we log says it all, so they are
// kept quiet while the device is looked for.
class QuietStderr {
 public:
  QuietStderr() : _saved(::dup(STDERR_FILENO)) {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Redirects only if the original was saved, since otherwise the destructor could not bring
    // stderr back.
    if (_saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    if (_saved < 0) return;
    ::dup2(_saved, STDERR_FILENO);
    ::close(_saved);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int _saved;
};

}  // namespace

bool Audio::OpenDevice() {
  Output& o = O();
  if (o.device) return true;
  // Held in an optional so that stderr can be restored before the log lines below, not just at the
  // end of the function.
  std::optional<QuietStderr> quiet(std::in_place);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    quiet.reset();
    Log::Info(std::string("Audio:: no audio output (") + SDL_GetError() + "); playing silently");
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = AudioClip::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &Callback;
  SDL_AudioSpec have{};
  // The final 0 allows no changes to the requested format, so SDL converts where the hardware
  // differs and Callback can rely on stereo floats at the clip rate.
  o.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  quiet.reset();
  if (!o.device) {
    Log::Info(std::string("Audio:: no audio device (") + SDL_GetError() + "); playing silently");
    // Balances the SDL_InitSubSystem above, so a later OpenDevice starts from a clean count.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // SDL opens devices paused; the callback does not run until this call.
  SDL_PauseAudioDevice(o.device, 0);
  return true;
}

void Audio::CloseDevice() {
  Output& o = O();
  if (!o.device) return;
  SDL_CloseAudioDevice(o.device);
  o.device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Audio::deviceOpen() { return O().device != 0; }

void Audio::Make(AudioClip& clip) {
  if (!clip.recipe) return;
  AudioClip made;
  // The recipe fills a separate clip, so a slow synthesis does not hold up the audio thread.
  clip.recipe(made);
  Locked lock;
  clip.samples = std::move(made.samples);
  // With the recipe gone, a second Make returns at once.
  clip.recipe = nullptr;
}

void Audio::PlayEffect(const AudioClip& clip, float volume) {
  Locked lock;
  AudioMixer& m = O().mixer;
  // The mixer drops effects while paused, and its flag is otherwise refreshed only by Callback.
  // Without this it could be out of date, and with no device it would not follow the pause at all.
  m.SetPaused(AudioListener::pause() || O().suspended);
  m.PlayEffect(clip, volume);
}

void Audio::PlayMusic(const AudioClip& clip, float volume, float fadeSeconds) {
  Locked lock;
  O().mixer.PlayMusic(clip, volume, fadeSeconds);
}

void Audio::StopMusic(float fadeSeconds) {
  Locked lock;
  O().mixer.StopMusic(fadeSeconds);
}

void Audio::SetEffectsVolume(float volume) {
  Locked lock;
  O().mixer.SetEffectsVolume(volume);
}

void Audio::SetMusicVolume(float volume) {
  Locked lock;
  O().mixer.SetMusicVolume(volume);
}

void Audio::SetSuspended(bool suspended) {
  Locked lock;
  O().suspended = suspended;
}

AudioMixer& Audio::mixer() { return O().mixer; }

void Audio::Reset() {
  // Closing comes first because it stops the callback; the mixer can then be replaced without the
  // lock.
  CloseDevice();
  O().mixer = AudioMixer{};
  O().suspended = false;
  (void)audioRegistered;
}

}  // namespace Platform
