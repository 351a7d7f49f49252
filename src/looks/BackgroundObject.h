#pragma once
#include "framework/pooling/PooledBehaviour.h"

namespace Themes::Background {

// The decoration around the arena that a theme brings; pooled.
class BackgroundObject : public Pooling::PooledBehaviour {
 public:
  DASHERS_COMPONENT(BackgroundObject, Pooling::PooledBehaviour)
  bool IsAvailable() const override { return true; }
  void Commission() override;
  void Decommission() override;
};

}  // namespace Themes::Background
