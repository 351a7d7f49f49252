#pragma once

namespace Platform {

// The engine's global audio pause: while set, no game audio is heard.
class AudioListener {
 public:
  static bool pause();
  static void SetPause(bool paused);
  static void Reset();
};

}  // namespace Platform
