/*
 * Keeps two placements for each listed rectangle and applies the one that fits the window. Revise
 * runs at Awake and on every update while enabled, but writes only on its first call or when the
 * shape flips. Add takes the portrait placement from the rectangle as it stands, so it has to come
 * before anything moves that rectangle to its landscape place.
 */
#include "ui/OrientationLayout.h"

#include "framework/update/UpdateSystemExt.h"
#include "platform/app/Screen.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace UI {

using Platform::Vector2;

void OrientationLayout::Awake() { Revise(); }
void OrientationLayout::OnEnable() { UpdateSys::UpdateSystemExt::StartUpdate(this); }
void OrientationLayout::OnDisable() { UpdateSys::UpdateSystemExt::StopUpdate(this); }
void OrientationLayout::OnSystemUpdate(float) { Revise(); }

OrientationLayout::Placement OrientationLayout::Read(const Platform::RectTransform& rect) {
  Placement p;
  p.anchorMin = rect.anchorMin();
  p.anchorMax = rect.anchorMax();
  p.pivot = rect.pivot();
  p.position = rect.anchoredPosition();
  p.size = rect.sizeDelta();
  // One number stands for the scale, so x is taken for both axes; Apply writes it to x and y.
  p.scale = rect.transform().localScale().x;
  return p;
}

void OrientationLayout::Apply(Platform::RectTransform& rect, const Placement& p) {
  rect.SetAnchors(p.anchorMin, p.anchorMax);
  rect.SetPivot(p.pivot);
  rect.SetSizeDelta(p.size);
  rect.SetAnchoredPosition(p.position);
  if (p.scale > 0.f) rect.transform().SetLocalScale(Platform::Vector3(p.scale, p.scale, 1.f));
}

void OrientationLayout::Add(Platform::RectTransform& rect, const Placement& landscape) {
  Placement portrait = Read(rect);
  if (landscape.scale <= 0.f) portrait.scale = 0.f;  // the scale is someone else's (a tween's)
  _entries.push_back({&rect, portrait, landscape});
  // Revise returns early until the window turns, so a rectangle added after it chose landscape
  // must be placed here.
  if (_applied && _landscape) Apply(rect, landscape);
}

void OrientationLayout::AddMoved(Platform::RectTransform& rect, const Vector2& landscapePosition,
                                 float landscapeScale) {
  Placement p = Read(rect);
  p.position = landscapePosition;
  p.scale = landscapeScale;
  Add(rect, p);
}

void OrientationLayout::Revise() {
  const bool wide = IsLandscape(Platform::Screen::width(), Platform::Screen::height());
  // `_landscape` starts false, so without `_applied` an upright window would count as already laid
  // out.
  if (_applied && wide == _landscape) return;
  _applied = true;
  _landscape = wide;
  if (_canvas)
    _canvas->SetReferenceResolution(wide ? Vector2(_portraitReference.y, _portraitReference.x) : _portraitReference);
  // Entries hold plain pointers: a listed rectangle must live as long as this component keeps
  // revising.
  for (Entry& e : _entries) Apply(*e.rect, wide ? e.landscape : e.portrait);
}

}  // namespace UI
