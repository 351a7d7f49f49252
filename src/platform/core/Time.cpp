/*
 * Checks the time scale and the fixed step before storing them in the state that the Time getters
 * read.
 */
#include "platform/core/Time.h"

#include <cstdio>

#include "platform/log/Log.h"

namespace Platform {

void Time::SetTimeScale(float scale) {
  if (scale < 0.f) {
    char text[96];
    std::snprintf(text, sizeof text, "Time:: SetTimeScale(%g): a time scale is never negative; set to 0", scale);
    Log::Warning(text);
    scale = 0.f;
  }
  s.timeScale = scale;
}

void Time::SetFixedDeltaTime(float dt) {
  // Written as a negation so that NaN is caught too, which dt <= 0 would let pass.
  if (!(dt > 0.f)) {
    char text[128];
    std::snprintf(text, sizeof text,
                  "Time:: SetFixedDeltaTime(%g): the fixed step is not positive; no fixed step runs until it is", dt);
    Log::Warning(text);
  }
  s.fixedDeltaTime = dt;
}

}  // namespace Platform
