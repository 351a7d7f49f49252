#pragma once
#include <string>

#include "platform/core/Math.h"

namespace Platform {
class Template;
}

namespace Skins::Data {

// A dasher's look: the colour of its tower and figure, and its figure templates.
struct Skin {
  std::string Id;
  Platform::Color Color{1.f, 1.f, 1.f, 1.f};
  const Platform::Template* LeaderTemplate = nullptr;
  const Platform::Template* HumanTemplate = nullptr;
  const Platform::Template* KillHumanEffect = nullptr;
  const Platform::Template* ConsumeHumanEffect = nullptr;
};

}  // namespace Skins::Data
