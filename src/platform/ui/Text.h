#pragma once
#include <string>
#include <string_view>

#include "platform/ui/Graphic.h"

namespace Platform {

struct FontMaterial;

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// A text in the widget's rectangle: lines split at '\n', aligned in the
// rectangle by `alignment`, sized in reference units (scaled with the canvas
// and the widget's scale). Rotation does not turn the glyphs. Unlike images,
// texts are not raycast targets unless asked, so labels never swallow a press
// meant for what lies beneath them.
class Text : public Graphic {
 public:
  DASHERS_COMPONENT(Text, Graphic)
  Text() { SetRaycastTarget(false); }

  const std::string& text() const { return _text; }
  // Reuses the string's storage, so steady updates do not allocate.
  void SetText(std::string_view text);
  float fontSize() const { return _fontSize; }
  void SetFontSize(float size) { _fontSize = size; }
  TextAnchor alignment() const { return _alignment; }
  void SetAlignment(TextAnchor a) { _alignment = a; }
  bool bold() const { return _bold; }
  void SetBold(bool on) { _bold = on; }
  // Multiplier of the font size between baselines.
  float lineSpacing() const { return _lineSpacing; }
  void SetLineSpacing(float s) { _lineSpacing = s; }
  const FontMaterial* fontSharedMaterial() const { return _material; }
  void SetFontSharedMaterial(const FontMaterial* m) { _material = m; }

  // Size the text needs, in reference units (measured with the UI fonts).
  Vector2 preferredSize() const;

  // A caret before the byte index, drawn blinking (input fields); -1 hides it.
  void SetCaret(int byteIndex) { _caret = byteIndex; }
  int caret() const { return _caret; }

  void Draw(UiPainter& painter) const override;

 private:
  std::string _text;
  float _fontSize = 36.f;
  float _lineSpacing = 1.f;
  TextAnchor _alignment = TextAnchor::UpperLeft;
  bool _bold = false;
  int _caret = -1;
  const FontMaterial* _material = nullptr;
};

}  // namespace Platform
