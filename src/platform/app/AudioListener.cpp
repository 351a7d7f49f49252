/*
 * Keeps the process-wide audio pause as one atomic flag, so threads can read and set it without a
 * lock; an engine reset clears it.
 */
#include "platform/app/AudioListener.h"

#include <atomic>

#include "platform/host/Engine.h"

namespace Platform {
namespace {
std::atomic<bool> g_pause{false};
const bool listenerRegistered = Engine::RegisterReset([] { AudioListener::Reset(); });
}  // namespace

bool AudioListener::pause() { return g_pause; }
void AudioListener::SetPause(bool paused) { g_pause = paused; }
void AudioListener::Reset() {
  g_pause = false;
  (void)listenerRegistered;
}

}  // namespace Platform
