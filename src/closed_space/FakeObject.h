#pragma once
#include "framework/pooling/PooledBehaviour.h"
#include "platform/core/Math.h"

namespace Platform {
class Animator;
}
namespace Presentation {
class ShaderAnimator;
}

namespace ClosedSpace {

// A pooled mirrored copy of a real object, placed across an edge by the
// zone that handles the real object.
class FakeObject : public Pooling::PooledBehaviour {
 public:
  DASHERS_COMPONENT(FakeObject, Pooling::PooledBehaviour)
  // Template fields.
  Platform::Transform* _transform = nullptr;
  Platform::GameObject* _sceneObject = nullptr;
  Platform::Animator* _animator = nullptr;
  Presentation::ShaderAnimator* _shaderAnimator = nullptr;

  virtual Platform::Transform& Transform() const;
  virtual Platform::Vector3 Position() const;
  virtual void SetPosition(const Platform::Vector3& position);
  virtual void SetRotation(const Platform::Quaternion& rotation);
  virtual void SetScale(const Platform::Vector3& scale);
  // Position, rotation and scale at once, as a zone places a copy each frame.
  virtual void Place(const Platform::Vector3& position, const Platform::Quaternion& rotation,
                     const Platform::Vector3& scale);
  Platform::GameObject& SceneObject() const { return _sceneObject ? *_sceneObject : gameObject(); }
  Platform::Animator* Animator() const { return _animator; }
  Presentation::ShaderAnimator* ShaderAnimator() const { return _shaderAnimator; }

  bool IsAvailable() const override { return true; }
  void Commission() override;
  // Copies return themselves without the commissioned guard.
  void Decommission() override;

 protected:
  void Awake() override;
};

}  // namespace ClosedSpace
