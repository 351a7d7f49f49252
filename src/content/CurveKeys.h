#pragma once
#include <utility>
#include <vector>

#include "platform/core/AnimationCurve.h"

namespace Content {

// A curve of straight segments through (x, y) keys, given in rising x; it
// holds its end values beyond the first and last key.
Platform::AnimationCurve StraightSegments(const std::vector<std::pair<float, float>>& keys);

}  // namespace Content
