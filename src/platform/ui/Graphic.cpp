/*
 * Ties a graphic to its RectTransform, found or added on first use and then cached, and tests
 * screen points against that rectangle.
 */
#include "platform/ui/Graphic.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/UiService.h"

namespace Platform {

RectTransform& Graphic::rectTransform() const {
  if (!_rect) {
    _rect = GetComponent<RectTransform>();
    if (!_rect) _rect = &gameObject().AddComponent<RectTransform>();
  }
  return *_rect;
}

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

void Graphic::Awake() {
  UiService::Ensure();
  rectTransform();
}

bool Graphic::Raycast(const Vector2& screenPoint) const {
  const RectTransform& rt = rectTransform();
  Vector3 scale = rt.transform().lossyScale();
  // A scale near zero on either axis leaves no area to hit; fabs lets mirrored graphics, such as x
  // scale -1, go on to the rectangle test.
  if (std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f) return false;
  return RectTransformUtility::RectangleContainsScreenPoint(rt, screenPoint);
}

}  // namespace Platform
