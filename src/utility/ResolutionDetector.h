#pragma once
#include "platform/core/Rect.h"

namespace Platform {
class Routine;
}

namespace Utility {

// The screen's size and safe area, captured at start-up (and every frame
// once polling is on).
class ResolutionDetector {
 public:
  static int ScreenWidth() { return _screenWidth; }
  static int ScreenHeight() { return _screenHeight; }
  static const Platform::Rect& SafeArea() { return _safeArea; }
  static void Init();
  static void PollInRuntime();

 private:
  static void Capture();
  static Platform::Routine PollRoutine();
  static inline int _screenWidth = 0;
  static inline int _screenHeight = 0;
  static inline Platform::Rect _safeArea{};
};

}  // namespace Utility
