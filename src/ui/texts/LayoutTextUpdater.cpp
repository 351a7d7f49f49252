/*
 * Keeps a layout element's minimum width matched to the text's length by comparing the text with
 * the last one measured.
 */
#include "ui/texts/LayoutTextUpdater.h"

#include <algorithm>

#include "framework/update/UpdateSystemExt.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"

namespace UI::Texts {
namespace {
int CodePoints(const std::string& s) {
  int n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte "é" counts
  // once.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}
}  // namespace

float LayoutTextUpdater::WidthFor(int characters, float widthPerSymbol, float spacingWidth) {
  const float n = static_cast<float>(characters);
  // Five characters at 24 and 16 give 200; negative spacing cannot push the result below 0.
  return std::max(n * widthPerSymbol + n * spacingWidth, 0.f);
}

void LayoutTextUpdater::OnEnable() {
  // Measures unconditionally, picking up width settings changed while disabled.
  UpdateWidth();
  UpdateSys::UpdateSystemExt::StartUpdate(this);
}

void LayoutTextUpdater::OnDisable() { UpdateSys::UpdateSystemExt::StopUpdate(this); }

void LayoutTextUpdater::OnSystemUpdate(float) {
  if (_text && _text->text() != _prevText) UpdateWidth();
}

void LayoutTextUpdater::UpdateWidth() {
  if (!_text || !_layoutElement) return;
  _prevText = _text->text();  // assign reuses the storage once it is large enough
  _layoutElement->SetMinWidth(WidthFor(CodePoints(_prevText), _widthPerSymbol, _spacingWidth));
  ++_measurements;
}

}  // namespace UI::Texts
