#pragma once
#include "framework/pooling/PooledBehaviour.h"
#include "platform/core/Math.h"
#include "platform/render/MaterialPropertyBlock.h"

namespace Platform {
class Renderer;
}

namespace Presentation {

// A pooled coloured blot. It goes back to its pool on Hub.Cleanup, so no blot
// outlives its level.
class BlotEffect : public Pooling::PooledBehaviour {
 public:
  DASHERS_COMPONENT(BlotEffect, Pooling::PooledBehaviour)
  bool IsAvailable() const override { return true; }
  void Commission() override;
  void Decommission() override;
  // "_Color" through the renderer's property block.
  void SetColor(const Platform::Color& color);

  void SetRenderer(Platform::Renderer* renderer) { _renderer = renderer; }

 protected:
  void Awake() override;

 private:
  Platform::Renderer* _renderer = nullptr;
  Platform::MaterialPropertyBlock _propertyBlock;
};

}  // namespace Presentation
