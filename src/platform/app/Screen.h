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
  // What a notch, rounded corners or a home bar cover at each edge, in
  // pixels; the safe area is the rest (kept across later size changes).
  static void SetSafeAreaInsets(float top, float right, float bottom, float left);
  static void SetDpi(float dpi) { s_dpi = dpi; }
  static void Reset() {
    s_insets[0] = s_insets[1] = s_insets[2] = s_insets[3] = 0.f;
    SetSize(540, 960);
    s_dpi = 96.f;
  }

 private:
  static inline int s_width = 540;
  static inline int s_height = 960;
  static inline Rect s_safeArea{0.f, 0.f, 540.f, 960.f};
  static inline float s_dpi = 96.f;
  static inline float s_insets[4] = {0.f, 0.f, 0.f, 0.f};  // top, right, bottom, left
  static void ApplyInsets();
};

inline void Screen::SetSize(int w, int h) {
  s_width = w;
  s_height = h;
  ApplyInsets();
}

inline void Screen::SetSafeAreaInsets(float top, float right, float bottom, float left) {
  const float in[4] = {top, right, bottom, left};
  for (int i = 0; i < 4; ++i) s_insets[i] = in[i] > 0.f ? in[i] : 0.f;
  ApplyInsets();
}

// Insets larger than the screen leave an empty area at the far edge, never a
// negative one.
inline void Screen::ApplyInsets() {
  const float w = static_cast<float>(s_width), h = static_cast<float>(s_height);
  const float left = s_insets[3] < w ? s_insets[3] : w, bottom = s_insets[2] < h ? s_insets[2] : h;
  const float width = w - left - s_insets[1], height = h - bottom - s_insets[0];
  s_safeArea = Rect{left, bottom, width > 0.f ? width : 0.f, height > 0.f ? height : 0.f};
}

}  // namespace Platform
