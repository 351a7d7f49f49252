#pragma once
#include <glm/mat4x4.hpp>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Rect.h"

namespace Platform {

class Canvas;
class LayoutElement;

// The rectangle of a widget, beside its GameObject's Transform. The Transform
// stays the truth for the widget's pose (local scale and rotation, which
// tweens drive, and the position that world queries read); the rectangle
// transform derives the local position from anchors, pivot and anchored
// position inside the parent's rectangle and rewrites it when the parent's
// rectangle changes (a layout pass runs every frame, and on
// Canvas::ForceUpdateCanvases). A local position written straight to the
// Transform is adopted as the matching anchored position.
//
// Units are the canvas's reference units; under an overlay canvas world
// positions are screen pixels (origin bottom-left).
class RectTransform final : public Component {
 public:
  DASHERS_COMPONENT(RectTransform, Component)
  enum class Axis { Horizontal, Vertical };

  const Vector2& anchorMin() const { return _anchorMin; }
  void SetAnchorMin(const Vector2& v);
  const Vector2& anchorMax() const { return _anchorMax; }
  void SetAnchorMax(const Vector2& v);
  void SetAnchors(const Vector2& min, const Vector2& max);
  const Vector2& pivot() const { return _pivot; }
  void SetPivot(const Vector2& v);
  const Vector2& sizeDelta() const { return _sizeDelta; }
  void SetSizeDelta(const Vector2& v);

  // Position of the pivot relative to the anchors' reference point.
  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(const Vector2& p);

  // The rectangle in local space: its origin is the pivot.
  Rect rect() const;
  // rect() when the parent's rectangle is already known (the same as
  // parentRect()->rect() now), without climbing to the canvas again.
  Rect RectInside(const Rect& parentRectangle) const { return RectWithin(_rootOf ? nullptr : &parentRectangle); }
  Vector2 size() const { return rect().size(); }
  // Sets the size along one axis whatever the anchors are.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  void SetSize(const Vector2& size);

  // Local position (relative to the parent's pivot) and world position.
  Vector3 localPosition() const;
  void SetLocalPosition(const Vector3& p);
  Vector3 position() const;
  void SetPosition(const Vector3& world);

  // Bottom-left, top-left, top-right, bottom-right, in world space.
  void GetWorldCorners(Vector3 (&corners)[4]) const;
  // Axis-aligned bounds of the world corners (screen pixels under an overlay canvas).
  Rect WorldRect() const;
  // The local point of a world point (inverse of the Transform's matrix).
  Vector2 WorldToLocal(const Vector3& world) const;
  // The inverse of the Transform's world matrix, made again only when that
  // matrix changed (bit for bit): markers map several screen points a frame
  // into the same still layer.
  const glm::mat4& worldToLocalMatrix() const;

  RectTransform* parentRect() const;
  Canvas* canvas() const;

  // Layout pass: follow the parent's rectangle (adopting any direct write of
  // the Transform's local position first).
  void Refresh();
  // The same inside the parent's rectangle as the pass has it (null without
  // one), so a pass works each rectangle out once instead of once per
  // descendant; returns this rectangle, for the children.
  Rect RefreshWithin(const Rect* parentRect);

 protected:
  void Awake() override { Apply(); }

 private:
  friend class Canvas;
  friend class LayoutElement;
  Vector2 ReferencePoint(const Rect* parentRect) const;
  // rect() inside the given parent rectangle (null: none).
  Rect RectWithin(const Rect* parentRect) const;
  // The parent's rectangle now into `out`; false without a parent rectangle.
  bool ParentRectNow(Rect& out) const;
  void Adopt() const;
  void Apply();
  void ApplyWithin(const Rect* parentRect);

  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _pivot{0.5f, 0.5f};
  Vector2 _sizeDelta{100.f, 100.f};
  mutable Vector2 _anchoredPosition{0.f};
  // What the last Apply wrote, to tell a direct Transform write from our own.
  mutable Vector2 _writtenLocal{0.f};
  mutable Vector2 _writtenReference{0.f};
  mutable bool _written = false;
  Canvas* _rootOf = nullptr;                       // set while this is a canvas's own rectangle
  mutable const Transform* _parentSeen = nullptr;  // parentRect's cache
  mutable RectTransform* _parentRect = nullptr;
  LayoutElement* _layoutElement = nullptr;
  // What the last layout pass that reached this widget saw and listed: the
  // canvas and its pass, the parent's rectangle, and where the subtree's
  // graphics stand in that pass's list. A later pass takes an unchanged
  // subtree in the same parent rectangle as it was.
  const Canvas* _laidOutBy = nullptr;
  int _laidOutPass = 0;
  bool _laidOutInParent = false;
  Rect _laidOutParent;
  std::size_t _graphicsFrom = 0, _graphicsCount = 0;
  mutable glm::mat4 _inverseOf{0.f}, _inverse{0.f};
  mutable bool _hasInverse = false;
};

}  // namespace Platform
