/*
 * Converts the safe area from pixels to anchor fractions. It applies them on enabling, then
 * compares screen and area with the last applied values in late update.
 */
#include "ui/SafeAreaFitter.h"

#include "framework/update/UpdateSystemExt.h"
#include "platform/app/Screen.h"
#include "platform/ui/RectTransform.h"

namespace UI {

using Platform::Screen;

void SafeAreaFitter::OnEnable() {
  Apply();
  UpdateSys::UpdateSystemExt::StartLateUpdate(this);
}

void SafeAreaFitter::OnDisable() { UpdateSys::UpdateSystemExt::StopLateUpdate(this); }

void SafeAreaFitter::OnSystemLateUpdate(float) {
  const Platform::Rect& safe = Screen::safeArea();
  if (Screen::width() != _width || Screen::height() != _height || !(safe == _applied)) Apply();
}

void SafeAreaFitter::Apply() {
  if (!_rect) return;
  // Stored before the size check, so a screen of zero size is tried again once its size changes.
  _width = Screen::width();
  _height = Screen::height();
  _applied = Screen::safeArea();
  if (_width <= 0 || _height <= 0) return;
  const float w = static_cast<float>(_width), h = static_cast<float>(_height);
  // On a 1000 by 2000 screen, a safe area from y = 100 with height 1800 gives vertical anchors
  // 0.05 and 0.95.
  _rect->SetAnchors({_applied.x / w, _applied.y / h},
                    {(_applied.x + _applied.width) / w, (_applied.y + _applied.height) / h});
  // With no extra size or offset, the edges sit exactly on the anchors.
  _rect->SetSizeDelta(Platform::Vector2(0.f));
  _rect->SetAnchoredPosition(Platform::Vector2(0.f));
}

}  // namespace UI
