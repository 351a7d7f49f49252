/*
 * Turns points into a curve whose tangents equal the slopes to the neighbouring keys, which makes
 * each segment straight.
 */
#include "content/CurveKeys.h"

namespace Content {

Platform::AnimationCurve StraightSegments(const std::vector<std::pair<float, float>>& k) {
  std::vector<Platform::Keyframe> keys;
  keys.reserve(k.size());
  for (std::size_t i = 0; i < k.size(); ++i) {
    Platform::Keyframe key{k[i].first, k[i].second, 0.f, 0.f};
    // Keys (0,0), (2,4), (3,4) give the middle key an incoming slope of 2 and an outgoing slope of
    // 0. Two equal x values would divide by zero.
    if (i > 0) key.inTangent = (k[i].second - k[i - 1].second) / (k[i].first - k[i - 1].first);
    if (i + 1 < k.size()) key.outTangent = (k[i + 1].second - k[i].second) / (k[i + 1].first - k[i].first);
    keys.push_back(key);
  }
  return Platform::AnimationCurve(std::move(keys));
}

}  // namespace Content
