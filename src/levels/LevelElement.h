#pragma once
#include "framework/pooling/PooledBehaviour.h"
#include "platform/core/Math.h"

namespace Levels {

// A pooled piece of a level (obstacle, spawn area, the arena frame...). The
// level takes it from the pools at its record's place, attaches it and
// scales it; tearing the level down hands it back.
class LevelElement : public Pooling::PooledBehaviour {
 public:
  DASHERS_COMPONENT(LevelElement, Pooling::PooledBehaviour)
  bool IsAvailable() const override { return false; }

  virtual Platform::Vector3 Position() const;
  virtual Platform::Quaternion Rotation() const;
  virtual Platform::Vector3 Scale() const;
  // Re-parents keeping the world position.
  void AttachTo(Platform::Transform* parent);
  virtual void SetScale(const Platform::Vector3& scale);
  void Commission() override;
  void Decommission() override;

 protected:
  void Awake() override;
  // Runs once when the component is created.
  virtual void OnCreated() {}
};

}  // namespace Levels
