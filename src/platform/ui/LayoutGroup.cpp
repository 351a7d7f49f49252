/*
 * Places a group's children in two passes: the first adds up their lengths and flexible weights,
 * the second shares out the leftover space and writes each child's anchors, size and position.
 * Both passes must choose the children and compute their base lengths alike, or the total would
 * not match what is placed. A value is written only where it differs, so a settled layout is not
 * rewritten when the pass repeats.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

namespace Platform {
namespace {
// A disabled element counts as none, so neither its sizes nor its ignoreLayout flag has an effect.
const LayoutElement* ElementOf(const GameObject& go) {
  const LayoutElement* le = go.GetComponent<LayoutElement>();
  return le && le->isActiveAndEnabled() ? le : nullptr;
}

bool Participates(const GameObject& go) {
  if (!go.activeInHierarchy() || !go.GetComponent<RectTransform>()) return false;
  const LayoutElement* le = ElementOf(go);
  return !(le && le->ignoreLayout());
}
}  // namespace

void LayoutGroup::Arrange() {
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) return;
  const Rect r = rt->rect();
  const bool horizontal = _axis == Axis::Horizontal;
  const int a = horizontal ? 0 : 1;  // the axis along which children are placed
  const int b = 1 - a;
  const float contentLength =
      (horizontal ? r.width - _padding.left - _padding.right : r.height - _padding.top - _padding.bottom);
  const float contentCross =
      (horizontal ? r.height - _padding.top - _padding.bottom : r.width - _padding.left - _padding.right);
  GameObject& go = gameObject();

  // First pass: lengths and flexible weights.
  float total = 0.f, flexSum = 0.f;
  int count = 0;
  for (std::size_t i = 0, n = go.ChildCount(); i < n; ++i) {
    GameObject& child = go.ChildObject(i);
    if (!Participates(child)) continue;
    const LayoutElement* le = ElementOf(child);
    float preferred = le ? (horizontal ? le->preferredWidth() : le->preferredHeight()) : -1.f;
    // A preferred size of 0 counts as set; only a negative one falls back to the child's current
    // size.
    float length = preferred >= 0.f ? preferred : child.GetComponent<RectTransform>()->size()[a];
    if (le) length = std::max(length, horizontal ? le->minWidth() : le->minHeight());
    float flex = le ? (horizontal ? le->flexibleWidth() : le->flexibleHeight()) : 0.f;
    flexSum += std::max(flex, 0.f);
    total += length;
    ++count;
  }
  if (count == 0) return;
  total += _spacing * static_cast<float>(count - 1);
  float extra = contentLength - total;
  const bool stretch = extra > 0.f && flexSum > 0.f;

  // Reads the anchor as a cell of a three by three grid counted row by row: value 5 is column 2,
  // row 1.
  const int column = static_cast<int>(_alignment) % 3;
  const int row = static_cast<int>(_alignment) / 3;
  const int alongSlot = horizontal ? column : row;  // 0 start, 1 middle, 2 end
  const int crossSlot = horizontal ? row : column;
  // With 60 left over, slots 0, 1 and 2 start the run at 0, 30 and 60. An overfull group starts at
  // 0 and runs past its end.
  float lead = stretch || extra <= 0.f ? 0.f : extra * 0.5f * static_cast<float>(alongSlot);

  // Second pass: place each child from the group's top-left corner.
  float cursor = lead;
  for (std::size_t i = 0, n = go.ChildCount(); i < n; ++i) {
    GameObject& child = go.ChildObject(i);
    if (!Participates(child)) continue;
    RectTransform& c = *child.GetComponent<RectTransform>();
    const LayoutElement* le = ElementOf(child);
    float preferred = le ? (horizontal ? le->preferredWidth() : le->preferredHeight()) : -1.f;
    float length = preferred >= 0.f ? preferred : c.size()[a];
    if (le) length = std::max(length, horizontal ? le->minWidth() : le->minHeight());
    // Leftover space is split by weight: 90 between weights 1 and 2 adds 30 and 60.
    if (stretch && le)
      length += extra * std::max(horizontal ? le->flexibleWidth() : le->flexibleHeight(), 0.f) / flexSum;
    float cross = _controlCross ? contentCross : c.size()[b];
    float crossLead = _controlCross ? 0.f : (contentCross - cross) * 0.5f * static_cast<float>(crossSlot);

    Vector2 size;
    size[a] = length;
    size[b] = cross;
    // Offsets from the top-left content corner, x to the right, y downwards.
    Vector2 minCorner;
    // Local y points up, so distances from the top are negated, and the child's height is included
    // to reach its bottom edge: padding 10, cursor 20 and length 30 give -60.
    if (horizontal) {
      minCorner = {_padding.left + cursor, -(_padding.top + crossLead + cross)};
    } else {
      minCorner = {_padding.left + crossLead, -(_padding.top + cursor + length)};
    }
    const Vector2 topLeft(0.f, 1.f);
    // With both anchors on one point, sizeDelta is the size itself and positions count from the
    // parent's top-left corner.
    if (c.anchorMin() != topLeft || c.anchorMax() != topLeft) c.SetAnchors(topLeft, topLeft);
    if (c.sizeDelta() != size) c.SetSizeDelta(size);
    Vector2 anchored = minCorner + c.pivot() * size;
    if (c.anchoredPosition() != anchored) c.SetAnchoredPosition(anchored);
    cursor += length + _spacing;
  }
}

}  // namespace Platform
