#pragma once
#include "platform/ui/Graphic.h"

namespace Platform {

// A filled shape over the widget's rectangle, in its colour.
class Image : public Graphic {
 public:
  DASHERS_COMPONENT(Image, Graphic)
  enum class Shape {
    Rectangle,
    RoundedRectangle,  // corners of cornerRadius (reference units, clamped to half the short side)
    Circle,            // the ellipse inscribed in the rectangle
    Arrow,             // points along the rectangle's local up: a head over a shaft
  };

  Shape shape() const { return _shape; }
  void SetShape(Shape s) { _shape = s; }
  float cornerRadius() const { return _cornerRadius; }
  void SetCornerRadius(float r) { _cornerRadius = r; }
  // Arrow proportions: the head's share of the height and the shaft's share of the width.
  float arrowHeadLength() const { return _arrowHead; }
  void SetArrowHeadLength(float fraction) { _arrowHead = fraction; }
  float arrowShaftWidth() const { return _arrowShaft; }
  void SetArrowShaftWidth(float fraction) { _arrowShaft = fraction; }

  void Draw(UiPainter& painter) const override;

 private:
  Shape _shape = Shape::Rectangle;
  float _cornerRadius = 16.f;
  float _arrowHead = 0.5f;
  float _arrowShaft = 0.4f;
};

}  // namespace Platform
