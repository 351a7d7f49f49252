/*
 * Calls the engine's Frame with the same delta each time, without waiting between frames.
 */
#include "platform/host/HeadlessHost.h"

#include <cmath>

#include "platform/host/Engine.h"

namespace Platform {

void HeadlessHost::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) _engine.Frame(_frameDelta);
}

// The small subtraction absorbs rounding: a quotient of 60.00001 gives 60 frames, not 61.
void HeadlessHost::RunSeconds(float seconds) { RunFrames(static_cast<int>(std::ceil(seconds / _frameDelta - 1e-4f))); }

void HeadlessHost::RunUntilQuit(int maxFrames) {
  for (int i = 0; i < maxFrames && !_engine.quitRequested(); ++i) _engine.Frame(_frameDelta);
}

}  // namespace Platform
