/*
 * Draws a widget as a flat-coloured shape fitted to its rectangle. Draw lays out the points in
 * local space, sends them through the world matrix, so rotation and scale apply, and hands convex
 * pieces to the painter.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiPainter.h"

namespace Platform {
namespace {
// A corner takes 9 points, both ends included, so a rounded rectangle has 36 and a circle 48;
// UiPainter::kMaxPolygon must hold the larger.
constexpr int kArcSegments = 8;  // per rounded corner
constexpr int kCircleSegments = 48;
}  // namespace

void Image::Draw(UiPainter& painter) const {
  const Color c = drawColor();
  if (c.a <= 0.f) return;
  const RectTransform& rt = rectTransform();
  const Rect r = rt.rect();
  if (r.width <= 0.f || r.height <= 0.f) return;
  const glm::mat4& m = rt.transform().localToWorldMatrix();
  auto toScreen = [&m](float x, float y) {
    glm::vec4 w = m * glm::vec4(x, y, 0.f, 1.f);
    return Vector2(w.x, w.y);
  };

  // Outlines run counter-clockwise in local space (y up).
  Vector2 pts[UiPainter::kMaxPolygon];
  int n = 0;
  switch (_shape) {
    case Shape::Rectangle:
      pts[n++] = toScreen(r.x, r.y);
      pts[n++] = toScreen(r.x + r.width, r.y);
      pts[n++] = toScreen(r.x + r.width, r.y + r.height);
      pts[n++] = toScreen(r.x, r.y + r.height);
      painter.FillConvex(pts, n, c);
      break;
    case Shape::RoundedRectangle: {
      // At most half the shorter side, so arcs never overlap: radius 30 on a 100 by 40 rectangle
      // becomes 20.
      float rad = std::clamp(_cornerRadius, 0.f, std::min(r.width, r.height) * 0.5f);
      // Corner centres, starting bottom-right, each sweeping a quarter turn.
      const Vector2 centres[4] = {{r.x + r.width - rad, r.y + rad},
                                  {r.x + r.width - rad, r.y + r.height - rad},
                                  {r.x + rad, r.y + r.height - rad},
                                  {r.x + rad, r.y + rad}};
      for (int k = 0; k < 4; ++k) {
        // The corners start at -90, 0, 90 and 180 degrees; the straight edges arise between one
        // arc's end and the next one's start.
        float start = -Mathf::PI * 0.5f + static_cast<float>(k) * Mathf::PI * 0.5f;
        for (int s = 0; s <= kArcSegments; ++s) {
          float a = start + static_cast<float>(s) / kArcSegments * Mathf::PI * 0.5f;
          pts[n++] = toScreen(centres[k].x + std::cos(a) * rad, centres[k].y + std::sin(a) * rad);
        }
      }
      painter.FillConvex(pts, n, c);
      break;
    }
    case Shape::Circle: {
      Vector2 centre = r.center();
      // Stops before the full turn, which would repeat the first point.
      for (int s = 0; s < kCircleSegments; ++s) {
        float a = static_cast<float>(s) / kCircleSegments * Mathf::PI * 2.f;
        pts[n++] = toScreen(centre.x + std::cos(a) * r.width * 0.5f, centre.y + std::sin(a) * r.height * 0.5f);
      }
      painter.FillConvex(pts, n, c);
      break;
    }
    case Shape::Arrow: {
      float head = Mathf::Clamp01(_arrowHead) * r.height;
      float shaft = Mathf::Clamp01(_arrowShaft) * r.width;
      float cx = r.x + r.width * 0.5f;
      float neck = r.y + r.height - head;
      // An arrow is not convex, so shaft and head are drawn apart. With height 100 and head 0.4
      // the neck lies 60 up; a head of 1 leaves no shaft.
      if (neck > r.y && shaft > 0.f) {
        pts[0] = toScreen(cx - shaft * 0.5f, r.y);
        pts[1] = toScreen(cx + shaft * 0.5f, r.y);
        pts[2] = toScreen(cx + shaft * 0.5f, neck);
        pts[3] = toScreen(cx - shaft * 0.5f, neck);
        painter.FillConvex(pts, 4, c);
      }
      painter.FillTriangle(toScreen(r.x, neck), toScreen(r.x + r.width, neck), toScreen(cx, r.y + r.height), c);
      break;
    }
  }
}

}  // namespace Platform
