#pragma once
#include <string_view>

#include "platform/core/Math.h"

struct ImDrawList;

namespace Platform {

// What a graphic draws with: an ImGui draw list seen in engine screen pixels
// (origin bottom-left). It converts to ImGui's display units (origin
// top-left), which differ from pixels on high-density displays.
class UiPainter {
 public:
  UiPainter(ImDrawList* list, const Vector2& screenPixels, const Vector2& displaySize, float time);

  // Points counter-clockwise in screen pixels (y up), as a shape's local outline runs.
  void FillConvex(const Vector2* points, int count, const Color& color);
  void FillTriangle(const Vector2& a, const Vector2& b, const Vector2& c, const Color& color);
  void Line(const Vector2& a, const Vector2& b, float thicknessPixels, const Color& color);
  // One line of text whose top-left corner is at `topLeft`.
  void DrawText(std::string_view text, const Vector2& topLeft, float pixelSize, bool bold, const Color& color);
  Vector2 MeasureText(std::string_view text, float pixelSize, bool bold) const;
  // Unscaled seconds, for blinking carets.
  float time() const { return _time; }

  static constexpr int kMaxPolygon = 128;

 private:
  float ToX(float x) const { return x * _kx; }
  float ToY(float y) const { return (_height - y) * _ky; }

  ImDrawList* _list;
  float _height;
  float _kx, _ky;
  float _time;
};

}  // namespace Platform
