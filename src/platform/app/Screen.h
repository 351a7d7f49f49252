#pragma once
#include "platform/core/Rect.h"

namespace Platform {

// The drawable area in pixels (origin bottom-left, as engines report screen
// positions) and its safe area. The host writes it; headless runs keep the
// default portrait size unless a test sets another.
class Screen {
 public:
  static int width() { return s_width; }
  static int height() { return s_height; }
  static const Rect& safeArea() { return s_safeArea; }
  static float dpi() { return s_dpi; }
  static void SetSize(int w, int h);
  static void SetSafeArea(const Rect& r) { s_safeArea = r; }
  static void SetDpi(float dpi) { s_dpi = dpi; }
  static void Reset() {
    SetSize(540, 960);
    s_dpi = 96.f;
  }

 private:
  static inline int s_width = 540;
  static inline int s_height = 960;
  static inline Rect s_safeArea{0.f, 0.f, 540.f, 960.f};
  static inline float s_dpi = 96.f;
};

inline void Screen::SetSize(int w, int h) {
  s_width = w;
  s_height = h;
  s_safeArea = Rect{0.f, 0.f, static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace Platform
