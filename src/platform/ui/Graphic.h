#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {

class RectTransform;
class Canvas;
class UiPainter;

// Base of the drawn widgets. A graphic lives on an object with a
// RectTransform (added when missing) and is drawn in hierarchy order by its
// canvas; raycast targets are what the EventSystem hits.
class Graphic : public Behaviour {
 public:
  DASHERS_COMPONENT(Graphic, Behaviour)
  const Color& color() const { return _color; }
  void SetColor(const Color& c) { _color = c; }
  bool raycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool on) { _raycastTarget = on; }
  // Multiplier that selectables drive for their pressed and highlighted looks.
  const Color& tint() const { return _tint; }
  void SetTint(const Color& c) { _tint = c; }
  Color drawColor() const { return _color * _tint; }

  RectTransform& rectTransform() const;
  Canvas* canvas() const;

  // Whether the screen point (pixels) falls inside this graphic's rectangle.
  virtual bool Raycast(const Vector2& screenPoint) const;
  // Adds this graphic to the frame's draw list.
  virtual void Draw(UiPainter& painter) const { (void)painter; }

 protected:
  void Awake() override;

 private:
  Color _color = Colors::white;
  Color _tint = Colors::white;
  bool _raycastTarget = true;
  mutable RectTransform* _rect = nullptr;
};

}  // namespace Platform
