#pragma once
#include "platform/core/Math.h"

namespace Platform {
class Template;
}

namespace Levels {

// One element of a level: what to take from the pools and where to put it.
struct LevelElementData {
  Platform::Vector3 Position{0.f};
  Platform::Quaternion Rotation = Platform::Identity();
  Platform::Vector3 Scale{1.f};
  const Platform::Template* Template = nullptr;  // missing when null
};

}  // namespace Levels
