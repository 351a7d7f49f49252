#pragma once

namespace Platform {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
  OutBounce,
  OutElastic,
};

class Easing {
 public:
  // Eased progress for t in [0, 1]; 0 and 1 map to themselves (Back and
  // Elastic overshoot in between).
  static float Evaluate(Ease ease, float t);
};

}  // namespace Platform
