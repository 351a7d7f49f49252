/*
 * Turns shapes and text given in y-up screen pixels into ImGui draw-list calls in y-down display
 * units. The drawing methods convert points through ToX and ToY, and return early without a list
 * or with a fully transparent colour.
 */
#include "platform/ui/UiPainter.h"

#include <imgui.h>

#include <algorithm>

#include "platform/ui/UiFonts.h"

namespace Platform {
namespace {
ImU32 ToU32(const Color& c) {
  // Clamps, then rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
  auto ch = [](float v) { return static_cast<ImU32>(Mathf::Clamp01(v) * 255.f + 0.5f); };
  return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a));
}
}  // namespace

// For 1920x1080 pixels on a 960x540 display both factors are 0.5, so y = 1080, the top edge,
// becomes 0 and y = 0 becomes 540. An empty screen gets factor 1 instead of a division by zero.
UiPainter::UiPainter(ImDrawList* list, const Vector2& screenPixels, const Vector2& displaySize, float time)
    : _list(list),
      _height(screenPixels.y),
      _kx(screenPixels.x > 0.f ? displaySize.x / screenPixels.x : 1.f),
      _ky(screenPixels.y > 0.f ? displaySize.y / screenPixels.y : 1.f),
      _time(time) {}

void UiPainter::FillConvex(const Vector2* points, int count, const Color& color) {
  if (!_list || count < 3 || color.a <= 0.f) return;
  ImVec2 buffer[kMaxPolygon];
  count = std::min(count, kMaxPolygon);
  // Counter-clockwise with y up turns counter-clockwise on ImGui's y-down
  // display too; its anti-aliased fill wants clockwise, so reverse.
  for (int i = 0; i < count; ++i) buffer[count - 1 - i] = ImVec2(ToX(points[i].x), ToY(points[i].y));
  _list->AddConvexPolyFilled(buffer, count, ToU32(color));
}

void UiPainter::FillTriangle(const Vector2& a, const Vector2& b, const Vector2& c, const Color& color) {
  if (!_list || color.a <= 0.f) return;
  // b and c swap places for the same winding reason as in FillConvex.
  _list->AddTriangleFilled(ImVec2(ToX(a.x), ToY(a.y)), ImVec2(ToX(c.x), ToY(c.y)), ImVec2(ToX(b.x), ToY(b.y)),
                           ToU32(color));
}

void UiPainter::Line(const Vector2& a, const Vector2& b, float thicknessPixels, const Color& color) {
  if (!_list || color.a <= 0.f) return;
  _list->AddLine(ImVec2(ToX(a.x), ToY(a.y)), ImVec2(ToX(b.x), ToY(b.y)), ToU32(color), thicknessPixels * _ky);
}

void UiPainter::DrawText(std::string_view text, const Vector2& topLeft, float pixelSize, bool bold,
                         const Color& color) {
  if (!_list || text.empty() || pixelSize <= 0.5f || color.a <= 0.f) return;
  ImFont* font = UiFonts::Pick(pixelSize, bold);
  if (!font) return;
  // The bake was picked by real pixels, but the list wants the size in display units.
  _list->AddText(font, pixelSize * _ky, ImVec2(ToX(topLeft.x), ToY(topLeft.y)), ToU32(color), text.data(),
                 text.data() + text.size());
}

Vector2 UiPainter::MeasureText(std::string_view text, float pixelSize, bool bold) const {
  return UiFonts::Measure(text, pixelSize, bold);
}

}  // namespace Platform
