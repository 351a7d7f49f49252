#pragma once
#include "levels/LevelElement.h"
#include "platform/core/Bounds.h"

namespace Platform {
class Renderer;
}

namespace Spawners {

// A level element marking a spawn area: its renderer's world box. The area
// announces itself once the level has placed and scaled it.
class SpawnBounds : public ::Levels::LevelElement {
 public:
  DASHERS_COMPONENT(SpawnBounds, ::Levels::LevelElement)
  Platform::Renderer* _renderer = nullptr;  // editor

  Platform::Bounds Bounds() const;
  void SetScale(const Platform::Vector3& scale) override;

 protected:
  virtual void AfterInitialization(const Platform::Bounds&) {}
};

}  // namespace Spawners
