#include "dashers/tower/Tile.h"

#include "closed_space/FakeObject.h"
#include "closed_space/RealObject.h"
#include "framework/pooling/PoolingExt.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"

namespace Dashers::Tower {

void Tile::Awake() {
  if (!_transform) _transform = &transform();
}

void Tile::SetMaterialPropertyBlock(const Platform::MaterialPropertyBlock& block) {
  if (_renderer) _renderer->SetPropertyBlock(block);
  if (!_realObject) return;
  for (ClosedSpace::FakeObject* fake : _realObject->Fakes())
    if (auto* r = fake->gameObject().GetComponentInChildren<Platform::Renderer>(true)) r->SetPropertyBlock(block);
}

void Tile::Commission() { gameObject().SetActive(true); }

void Tile::Decommission() {
  if (!IsCommissioned()) return;
  gameObject().SetActive(false);
  if (_realObject) _realObject->DecommissionFakes();
  Pooling::PoolingExt::ReturnToPool(this);
}


}  // namespace Dashers::Tower
