/*
 * Arranges arrows in a layer centred on the origin, near their desired points but apart from each
 * other and clear of the blocked rectangles. ArrangeArrows first clamps every arrow into the
 * layer, then repeats passes that push overlapping pairs apart and move arrows out of rectangles.
 * One step can undo another, hence the repetition; it ends when a pass moves nothing or after
 * `kPasses`, so a crowded layer may keep some overlaps.
 */
#include "ui/indicators/ArrowLayout.h"

#include <algorithm>
#include <cmath>

namespace UI::Indicators {

using Platform::Rect;
using Platform::Vector2;

namespace {

constexpr int kPasses = 8;

Vector2 Clamped(Vector2 p, const Vector2& half, const Vector2& layerHalf) {
  // An arrow larger than the layer gets a limit of 0 and sits in the middle; std::clamp also needs
  // its lower bound not to exceed the upper.
  const Vector2 limit(std::max(layerHalf.x - half.x, 0.f), std::max(layerHalf.y - half.y, 0.f));
  p.x = std::clamp(p.x, -limit.x, limit.x);
  p.y = std::clamp(p.y, -limit.y, limit.y);
  return p;
}

bool InsideGrown(const Vector2& p, const Rect& r, const Vector2& grow) {
  return p.x > r.x - grow.x && p.x < r.x + r.width + grow.x && p.y > r.y - grow.y && p.y < r.y + r.height + grow.y;
}

// Out of the rectangle by the shortest move that stays in the layer.
Vector2 OutOf(const Vector2& p, const Rect& r, const Vector2& half, float gap, const Vector2& layerHalf) {
  // Growing the rectangle by the arrow's half size and the gap lets the arrow be tested as a
  // single point.
  const Vector2 grow = half + Vector2(gap);
  if (!InsideGrown(p, r, grow)) return p;
  const Vector2 candidates[] = {
      {r.x - grow.x, p.y},
      {r.x + r.width + grow.x, p.y},
      {p.x, r.y - grow.y},
      {p.x, r.y + r.height + grow.y},
  };
  Vector2 best = p;
  float bestDistance = 1e30f;
  for (const Vector2& c : candidates) {
    const Vector2 q = Clamped(c, half, layerHalf);
    // The small slack keeps rounding from rejecting a candidate that lies right on the grown
    // border. If all four are rejected, the arrow stays where it was.
    if (InsideGrown(q, r, grow - Vector2(0.01f))) continue;  // the layer's edge stops it short
    const float d = glm::length(q - p);
    if (d < bestDistance) {
      bestDistance = d;
      best = q;
    }
  }
  return best;
}

bool OnSideEdge(const Vector2& p, const Vector2& half, const Vector2& layerHalf) {
  return std::abs(p.x) >= layerHalf.x - half.x - 1.f;
}

}  // namespace

bool BoxesOverlap(const Vector2& a, const Vector2& aHalf, const Vector2& b, const Vector2& bHalf) {
  return std::abs(a.x - b.x) < aHalf.x + bHalf.x && std::abs(a.y - b.y) < aHalf.y + bHalf.y;
}

void ArrangeArrows(std::span<ArrowSlot> arrows, std::span<const Rect> blocked, const Vector2& layerHalf, float gap) {
  for (ArrowSlot& a : arrows) a.placed = Clamped(a.desired, a.half, layerHalf);
  for (int pass = 0; pass < kPasses; ++pass) {
    bool moved = false;
    for (std::size_t i = 0; i < arrows.size(); ++i)
      for (std::size_t j = i + 1; j < arrows.size(); ++j) {
        ArrowSlot& a = arrows[i];
        ArrowSlot& b = arrows[j];
        const Vector2 reach = a.half + b.half + Vector2(gap);
        Vector2 d = b.placed - a.placed;
        if (std::abs(d.x) >= reach.x || std::abs(d.y) >= reach.y) continue;
        // Along the edge they share: up and down the sides, across the top and bottom.
        const bool vertical = OnSideEdge(a.placed, a.half, layerHalf) && OnSideEdge(b.placed, b.half, layerHalf);
        const int axis = vertical ? 1 : 0;
        float sign = d[axis] > 0.f ? 1.f : d[axis] < 0.f ? -1.f : 0.f;
        // With equal positions the desired points decide the order, and a tie there sends the
        // earlier arrow to the lower side.
        if (sign == 0.f) sign = a.desired[axis] <= b.desired[axis] ? 1.f : -1.f;
        // Each arrow takes half the overlap and a little more: with a reach of 100 and a distance
        // of 60, both move 20.01 and end 100.02 apart.
        const float push = (reach[axis] - std::abs(d[axis])) * 0.5f + 0.01f;
        a.placed[axis] -= sign * push;
        b.placed[axis] += sign * push;
        // An arrow held by the layer's edge loses its share of the push; the next pass measures
        // what overlap remains.
        a.placed = Clamped(a.placed, a.half, layerHalf);
        b.placed = Clamped(b.placed, b.half, layerHalf);
        moved = true;
      }
    for (ArrowSlot& a : arrows)
      for (const Rect& r : blocked) {
        const Vector2 p = OutOf(a.placed, r, a.half, gap, layerHalf);
        if (p != a.placed) {
          a.placed = p;
          moved = true;
        }
      }
    if (!moved) break;
  }
}

}  // namespace UI::Indicators
