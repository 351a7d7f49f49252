/*
 * Places a pooled level piece, switches its object on when commissioned, and switches it off
 * before handing it back to its pool.
 */
#include "levels/LevelElement.h"

#include "framework/pooling/PoolingExt.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace Levels {

void LevelElement::Awake() { OnCreated(); }

Platform::Vector3 LevelElement::Position() const { return transform().position(); }
Platform::Quaternion LevelElement::Rotation() const { return transform().rotation(); }
Platform::Vector3 LevelElement::Scale() const { return transform().localScale(); }

void LevelElement::AttachTo(Platform::Transform* parent) { transform().SetParent(parent, true); }

// The scale is local, so it counts relative to the parent given in AttachTo.
void LevelElement::SetScale(const Platform::Vector3& scale) { transform().SetLocalScale(scale); }

void LevelElement::Commission() { gameObject().SetActive(true); }

void LevelElement::Decommission() {
  // An element that is not commissioned is left alone, so it is not handed to the pool again.
  if (!IsCommissioned()) return;
  gameObject().SetActive(false);
  Pooling::PoolingExt::ReturnToPool(this);
}

}  // namespace Levels
