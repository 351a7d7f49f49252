#pragma once
#include "framework/pooling/PooledBehaviour.h"

namespace Platform {
class MaterialPropertyBlock;
class Renderer;
}  // namespace Platform
namespace Dashers::Tower {

class TileLocalMover;

// One pooled tile of a tower. It has no copy objects of its own: its tower
// draws it again at the arena's copy places (see TiledTower).
class Tile : public Pooling::PooledBehaviour {
 public:
  DASHERS_COMPONENT(Tile, Pooling::PooledBehaviour)
  Platform::Renderer* _renderer = nullptr;
  Platform::Transform* _transform = nullptr;
  TileLocalMover* _localMover = nullptr;
  TileLocalMover* _modelLocalMover = nullptr;

  Platform::Renderer* TileRenderer() const { return _renderer; }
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
