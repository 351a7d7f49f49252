/*
 * Gives mirrored copies their placement and their way in and out of the pool. Moves go through
 * Transform(), so a template can name another transform to be moved in place of the component's
 * own.
 */
#include "closed_space/FakeObject.h"

#include "framework/pooling/PoolingExt.h"
#include "platform/core/Transform.h"

namespace ClosedSpace {

void FakeObject::Awake() {
  if (!_transform) _transform = &transform();
  if (!_sceneObject) _sceneObject = &gameObject();
}

// The fallback also covers calls made before Awake() has filled the field.
Platform::Transform& FakeObject::Transform() const { return _transform ? *_transform : transform(); }
Platform::Vector3 FakeObject::Position() const { return Transform().position(); }
void FakeObject::SetPosition(const Platform::Vector3& position) { Transform().SetPosition(position); }
void FakeObject::SetRotation(const Platform::Quaternion& rotation) { Transform().SetRotation(rotation); }
void FakeObject::SetScale(const Platform::Vector3& scale) { Transform().SetLocalScale(scale); }

void FakeObject::Place(const Platform::Vector3& position, const Platform::Quaternion& rotation,
                       const Platform::Vector3& scale) {
  Platform::Transform& t = Transform();
  t.SetPositionAndRotation(position, rotation);
  t.SetLocalScale(scale);
}

void FakeObject::Commission() { SceneObject().SetActive(true); }

// Hidden first, then handed back; the copy must not be used after this, as the pool may give it
// out again.
void FakeObject::Decommission() {
  SceneObject().SetActive(false);
  Pooling::PoolingExt::ReturnToPool(this);
}

}  // namespace ClosedSpace
