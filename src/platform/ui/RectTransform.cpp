/*
 * Derives a widget's size and local position from its anchors, pivot, size delta and anchored
 * position inside the parent's rectangle. The setters for those values first run Adopt, which
 * takes in a direct move of the Transform, then store the new value and call Apply, which writes
 * the local position back. Sizes are not stored: RectWithin works them out on demand, and rect()
 * climbs parent by parent to get there unless the caller hands in the parent's rectangle. A
 * canvas's own rectangle takes its size from the canvas, and Adopt and Apply leave it alone.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cstring>
#include <glm/matrix.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutElement.h"

namespace Platform {

void RectTransform::SetAnchorMin(const Vector2& v) {
  Adopt();
  if (_anchorMin != v) transform().Touch();
  _anchorMin = v;
  Apply();
}

void RectTransform::SetAnchorMax(const Vector2& v) {
  Adopt();
  if (_anchorMax != v) transform().Touch();
  _anchorMax = v;
  Apply();
}

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
  Adopt();
  if (_anchorMin != min || _anchorMax != max) transform().Touch();
  _anchorMin = min;
  _anchorMax = max;
  Apply();
}

void RectTransform::SetPivot(const Vector2& v) {
  Adopt();
  if (_pivot != v) transform().Touch();
  _pivot = v;
  Apply();
}

void RectTransform::SetSizeDelta(const Vector2& v) {
  Adopt();
  // The reference point does not depend on the size delta, so Apply may find the local position
  // unchanged and skip its write; Touch is called here regardless of that.
  if (_sizeDelta != v) transform().Touch();
  _sizeDelta = v;
  Apply();
}

Vector2 RectTransform::anchoredPosition() const {
  Adopt();
  return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(const Vector2& p) {
  // Must come before the store: with a direct move still pending, the Adopt inside Apply would
  // overwrite p with the moved position.
  Adopt();
  if (_anchoredPosition != p) transform().Touch();
  _anchoredPosition = p;
  Apply();
}

Rect RectTransform::rect() const {
  if (_rootOf) return RectWithin(nullptr);
  Rect parent;
  return RectWithin(ParentRectNow(parent) ? &parent : nullptr);
}

bool RectTransform::ParentRectNow(Rect& out) const {
  const RectTransform* parent = parentRect();
  if (!parent) return false;
  out = parent->rect();
  return true;
}

Rect RectTransform::RectWithin(const Rect* parent) const {
  Vector2 size;
  if (_rootOf) {
    size = _rootOf->canvasSize();
  } else {
    Vector2 parentSize = parent ? parent->size() : Vector2(0.f);
    // Anchors 0 to 1 in an 800-wide parent with a size delta of -20 give 1 * 800 - 20 = 780; equal
    // anchors leave the size delta as the whole size.
    size = (_anchorMax - _anchorMin) * parentSize + _sizeDelta;
  }
  // The layout minimum is applied last, so it can raise the result above what the anchors or the
  // canvas gave, but never lowers it.
  if (_layoutElement && !_layoutElement->ignoreLayout()) {
    size.x = std::max(size.x, _layoutElement->minWidth());
    size.y = std::max(size.y, _layoutElement->minHeight());
  }
  return Rect{-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  RectTransform* parent = parentRect();
  Vector2 parentSize = parent ? parent->size() : Vector2(0.f);
  int i = axis == Axis::Horizontal ? 0 : 1;
  Vector2 delta = _sizeDelta;
  // Solves RectWithin's size formula for the delta: anchors 0.25 to 0.75 in a 400-wide parent and
  // a wanted 300 give 300 - 0.5 * 400 = 100.
  delta[i] = size - (_anchorMax[i] - _anchorMin[i]) * parentSize[i];
  SetSizeDelta(delta);
}

void RectTransform::SetSize(const Vector2& size) {
  RectTransform* parent = parentRect();
  Vector2 parentSize = parent ? parent->size() : Vector2(0.f);
  SetSizeDelta(size - (_anchorMax - _anchorMin) * parentSize);
}

Vector3 RectTransform::localPosition() const { return transform().localPosition(); }

void RectTransform::SetLocalPosition(const Vector3& p) {
  transform().SetLocalPosition(p);
  Adopt();
}

Vector3 RectTransform::position() const { return transform().position(); }

void RectTransform::SetPosition(const Vector3& world) {
  transform().SetPosition(world);
  Adopt();
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
  Rect r = rect();
  const Transform& t = transform();
  corners[0] = t.TransformPoint({r.x, r.y, 0.f});
  corners[1] = t.TransformPoint({r.x, r.y + r.height, 0.f});
  corners[2] = t.TransformPoint({r.x + r.width, r.y + r.height, 0.f});
  corners[3] = t.TransformPoint({r.x + r.width, r.y, 0.f});
}

Rect RectTransform::WorldRect() const {
  Vector3 c[4];
  GetWorldCorners(c);
  Vector2 lo(c[0]), hi(c[0]);
  // Under rotation any corner can be the extreme one, so all four are compared.
  for (const Vector3& p : c) {
    lo = glm::min(lo, Vector2(p));
    hi = glm::max(hi, Vector2(p));
  }
  return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vector2 RectTransform::WorldToLocal(const Vector3& world) const {
  return Vector2(transform().InverseTransformPoint(world));
}

const glm::mat4& RectTransform::worldToLocalMatrix() const {
  const glm::mat4& m = transform().localToWorldMatrix();
  if (!_hasInverse || std::memcmp(&m, &_inverseOf, sizeof(glm::mat4)) != 0) {
    _inverse = glm::inverse(m);
    _inverseOf = m;
    _hasInverse = true;
  }
  return _inverse;
}

RectTransform* RectTransform::parentRect() const {
  // Asked on every rect() up to the root: kept while the parent stays. A miss
  // is asked again (a canvas adds its rectangle late), and a rectangle goes
  // only with its object, whose children go with it.
  Transform* p = transform().parent();
  if (p != _parentSeen || !_parentRect) {
    _parentSeen = p;
    _parentRect = p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
  }
  return _parentRect;
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

void RectTransform::Refresh() {
  if (_rootOf) return;
  Apply();
}

Rect RectTransform::RefreshWithin(const Rect* parent) {
  if (!_rootOf) ApplyWithin(parent);
  return RectWithin(parent);
}

// The pivot picks a point between the two anchors, which is then placed in the parent's local
// space. With both anchors at (1, 1) and a centred 800 x 600 parent, that is (-400, -300) + (800,
// 600) = (400, 300).
Vector2 RectTransform::ReferencePoint(const Rect* parent) const {
  if (!parent) return Vector2(0.f);
  const Rect& pr = *parent;
  Vector2 anchor = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
  return pr.min() + pr.size() * anchor;
}

// Compares the Transform with what ApplyWithin last wrote; a difference means someone else moved
// it. The old reference is used because the move was made against that layout: with reference 400
// and a written 350, a move to 340 turns the anchored position from -50 into -60.
void RectTransform::Adopt() const {
  if (!_written || _rootOf) return;
  Vector2 local(transform().localPosition());
  if (local == _writtenLocal) return;
  _anchoredPosition = local - _writtenReference;
  _writtenLocal = local;
}

void RectTransform::Apply() {
  if (_rootOf) return;
  Rect parent;
  ApplyWithin(ParentRectNow(parent) ? &parent : nullptr);
}

void RectTransform::ApplyWithin(const Rect* parent) {
  Adopt();
  Vector2 reference = ReferencePoint(parent);
  Vector2 local = reference + _anchoredPosition;
  Vector3 current = transform().localPosition();
  // Only x and y are derived; z is carried over, and an unchanged position is not written again.
  if (Vector2(current) != local) transform().SetLocalPosition({local.x, local.y, current.z});
  // Recorded even when the write was skipped, since the next Adopt measures against this pair.
  _writtenLocal = local;
  _writtenReference = reference;
  _written = true;
}

}  // namespace Platform
