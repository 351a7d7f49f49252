/*
 * Lays out and draws a multi-line label, optionally with a blinking caret. Draw turns the
 * reference font size into screen pixels through the transform's vertical scale, places the block
 * of lines in the world rectangle and hands each line to UiPainter. preferredSize stays in
 * unscaled units and needs no painter.
 */
#include "platform/ui/Text.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/ui/FontMaterial.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFonts.h"
#include "platform/ui/UiPainter.h"

namespace Platform {
namespace {
// An empty string counts as one line, so Draw can still show a caret in an empty field.
int LineCount(std::string_view s) {
  int n = 1;
  for (char ch : s) n += ch == '\n' ? 1 : 0;
  return n;
}
}  // namespace

void Text::SetText(std::string_view text) {
  if (_text == text) return;
  _text.assign(text.data(), text.size());
}

Vector2 Text::preferredSize() const {
  std::string_view all(_text);
  float width = 0.f;
  std::size_t start = 0;
  while (true) {
    std::size_t end = all.find('\n', start);
    std::string_view line = all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    width = std::max(width, UiFonts::Measure(line, _fontSize, _bold).x);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return Vector2(width, static_cast<float>(LineCount(all)) * _fontSize * _lineSpacing);
}

void Text::Draw(UiPainter& painter) const {
  const Color c = drawColor();
  if (c.a <= 0.f) return;
  const RectTransform& rt = rectTransform();
  const float scale = std::fabs(rt.transform().lossyScale().y);
  const float px = _fontSize * scale;
  if (px < 1.f) return;
  const Rect box = rt.WorldRect();
  const std::string_view all(_text);
  const float lineHeight = px * _lineSpacing;
  const int lines = LineCount(all);
  const float total = lineHeight * static_cast<float>(lines - 1) + px;

  // The enum runs row by row, three columns each: MiddleRight is 5, so column 2 and row 1.
  const int column = static_cast<int>(_alignment) % 3;
  const int row = static_cast<int>(_alignment) / 3;
  // The upper edge of the first line, y up. With px 20, spacing 1.5 and 3 lines, total is 80; in a
  // box from y 100 to 300 top is 300, 240 or 180, and from 180 the last line ends exactly at 100.
  float top = box.y + box.height;
  if (row == 1) top = box.y + box.height * 0.5f + total * 0.5f;
  if (row == 2) top = box.y + total;

  const bool outline = _material && _material->outlineWidth > 0.f && _material->outlineColor.a > 0.f;
  const float ow = outline ? _material->outlineWidth * scale : 0.f;
  Color oc = outline ? _material->outlineColor : Colors::clear;
  oc.a *= c.a;
  const bool caretOn = _caret >= 0 && std::fmod(painter.time(), 1.f) < 0.5f;

  std::size_t start = 0;
  for (int i = 0; i < lines; ++i) {
    std::size_t end = all.find('\n', start);
    if (end == std::string_view::npos) end = all.size();
    std::string_view line = all.substr(start, end - start);
    const float width = painter.MeasureText(line, px, _bold).x;
    float x = box.x;
    if (column == 1) x = box.x + (box.width - width) * 0.5f;
    if (column == 2) x = box.x + box.width - width;
    const float y = top - lineHeight * static_cast<float>(i);
    // The shifted copies go down first so the text covers them; 0.7 keeps the diagonals about as
    // far out as the straight shifts.
    if (outline) {
      static constexpr float kDirs[8][2] = {{1, 0},       {-1, 0},       {0, 1},        {0, -1},
                                            {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
      for (const auto& d : kDirs) painter.DrawText(line, {x + d[0] * ow, y + d[1] * ow}, px, _bold, oc);
    }
    painter.DrawText(line, {x, y}, px, _bold, c);
    const int caretAt = _caret;
    // Both ends count because the newline sits between lines: with "ab" above "cd", indices 0 to 2
    // fall on the first line and 3 to 5 on the second.
    if (caretOn && caretAt >= static_cast<int>(start) && caretAt <= static_cast<int>(end)) {
      float cx = x + painter.MeasureText(line.substr(0, static_cast<std::size_t>(caretAt) - start), px, _bold).x;
      painter.Line({cx, y}, {cx, y - px}, std::max(1.f, px * 0.06f), c);
    }
    start = end + 1;
  }
}

}  // namespace Platform
