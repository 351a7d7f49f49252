#pragma once
#include "framework/pooling/PooledBehaviour.h"

namespace Platform {
class MaterialPropertyBlock;
class Renderer;
}  // namespace Platform
namespace ClosedSpace {
class RealObject;
}

namespace Dashers::Tower {

class TileLocalMover;

// One pooled tile of a tower.
class Tile : public Pooling::PooledBehaviour {
 public:
  Platform::Renderer* _renderer = nullptr;
  Platform::Transform* _transform = nullptr;
  ClosedSpace::RealObject* _realObject = nullptr;
  TileLocalMover* _localMover = nullptr;
  TileLocalMover* _modelLocalMover = nullptr;

  ClosedSpace::RealObject* RealObject() const { return _realObject; }
  TileLocalMover* LocalMover() const { return _localMover; }
  TileLocalMover* ModelLocalMover() const { return _modelLocalMover; }
  Platform::Transform& TileTransform() const { return *_transform; }

  void SetMaterialPropertyBlock(const Platform::MaterialPropertyBlock& block);

  bool IsAvailable() const override { return true; }
  void Commission() override;
  void Decommission() override;

 protected:
  void Awake() override;
};

}  // namespace Dashers::Tower
