#pragma once
#include "platform/core/Math.h"

namespace Platform {
class GameObject;
}

namespace Spawners {

// One place on the food grid; its height is always 0.
struct Cell {
  Platform::Vector3 Position{0.f};
  Platform::GameObject* PlacedObject = nullptr;  // none when free
};

}  // namespace Spawners
