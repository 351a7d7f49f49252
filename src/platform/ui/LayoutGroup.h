#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"

namespace Platform {

class RectTransform;

struct RectOffset {
  float left = 0.f, right = 0.f, top = 0.f, bottom = 0.f;
};

// Arranges the active children (that do not ignore layout) in a row or a
// column, in sibling order, during the canvas's layout pass. Along the axis a
// child is as long as its LayoutElement's preferred size (its own size when
// none), never shorter than its minimum; the leftover space of the group goes
// to the children with a flexible size, or aligns the run by childAlignment.
// Across the axis the child keeps its size unless controlChildCrossSize.
class LayoutGroup : public Behaviour {
 public:
  DASHERS_COMPONENT(LayoutGroup, Behaviour)
  enum class Axis { Horizontal, Vertical };

  explicit LayoutGroup(Axis axis = Axis::Horizontal) : _axis(axis) {}

  Axis axis() const { return _axis; }
  float spacing() const { return _spacing; }
  void SetSpacing(float s) { Update(_spacing, s); }
  const RectOffset& padding() const { return _padding; }
  void SetPadding(const RectOffset& p) {
    _padding = p;
    transform().Touch();
  }
  TextAnchor childAlignment() const { return _alignment; }
  void SetChildAlignment(TextAnchor a) { Update(_alignment, a); }
  bool controlChildCrossSize() const { return _controlCross; }
  void SetControlChildCrossSize(bool on) { Update(_controlCross, on); }

  // Places the children now (the layout pass calls it).
  void Arrange();

 private:
  // A new value marks the group for the next layout pass.
  template <class T>
  void Update(T& field, T value) {
    if (field == value) return;
    field = value;
    transform().Touch();
  }
  Axis _axis;
  float _spacing = 0.f;
  RectOffset _padding;
  TextAnchor _alignment = TextAnchor::UpperLeft;
  bool _controlCross = false;
};

class HorizontalLayoutGroup final : public LayoutGroup {
 public:
  DASHERS_COMPONENT(HorizontalLayoutGroup, LayoutGroup)
  HorizontalLayoutGroup() : LayoutGroup(Axis::Horizontal) {}
};

class VerticalLayoutGroup final : public LayoutGroup {
 public:
  DASHERS_COMPONENT(VerticalLayoutGroup, LayoutGroup)
  VerticalLayoutGroup() : LayoutGroup(Axis::Vertical) {}
};

}  // namespace Platform
