/*
 * Shows and hides a pooled tile: Commission activates its object, while Decommission hides it and
 * hands it back to the pool, leaving a tile that isn't commissioned alone.
 */
#include "dashers/tower/Tile.h"

#include "framework/pooling/PoolingExt.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"

namespace Dashers::Tower {

void Tile::Awake() {
  if (!_transform) _transform = &transform();
}

void Tile::SetMaterialPropertyBlock(const Platform::MaterialPropertyBlock& block) {
  if (_renderer) _renderer->SetPropertyBlock(block);
}

void Tile::Commission() { gameObject().SetActive(true); }

void Tile::Decommission() {
  if (!IsCommissioned()) return;
  gameObject().SetActive(false);
  Pooling::PoolingExt::ReturnToPool(this);
}

}  // namespace Dashers::Tower
