/*
 * Applies the new scale before reading the renderer's world box, then announces it; without a
 * renderer the box is a default one.
 */
#include "spawners/SpawnBounds.h"

#include "platform/render/Renderer.h"

namespace Spawners {

Platform::Bounds SpawnBounds::Bounds() const { return _renderer ? _renderer->worldBounds() : Platform::Bounds(); }

void SpawnBounds::SetScale(const Platform::Vector3& scale) {
  LevelElement::SetScale(scale);
  AfterInitialization(Bounds());
}

}  // namespace Spawners
