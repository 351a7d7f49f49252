#pragma once
#include <span>

#include "platform/core/Math.h"
#include "platform/core/Rect.h"

namespace UI::Indicators {

// One arrow to place: where it wants to sit (its centre, clamped to the
// layer) and half its size; `placed` is the answer.
struct ArrowSlot {
  Platform::Vector2 desired{0.f};
  Platform::Vector2 half{0.f};
  Platform::Vector2 placed{0.f};
};

// Moves arrows off the HUD's rectangles and apart from each other, in layer
// coordinates centred on the layer (half its size is `layerHalf`): an arrow
// over a rectangle slides to its nearest free side, two arrows that overlap
// push each other along the edge they sit on, `gap` units apart. Arrows stay
// inside the layer. Allocates nothing.
void ArrangeArrows(std::span<ArrowSlot> arrows, std::span<const Platform::Rect> blocked,
                   const Platform::Vector2& layerHalf, float gap);

// Whether two centred boxes overlap (touching edges do not).
bool BoxesOverlap(const Platform::Vector2& a, const Platform::Vector2& aHalf, const Platform::Vector2& b,
                  const Platform::Vector2& bHalf);

}  // namespace UI::Indicators
