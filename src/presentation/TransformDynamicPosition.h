#pragma once
#include "framework/update/IUpdatable.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {
class WorldBendController;
}

namespace Presentation {

// Keeps a decorative object on the bent surface at an offset from a parent.
class TransformDynamicPosition : public Platform::Behaviour, public UpdateSys::IUpdatable {
 public:
  DASHERS_COMPONENT(TransformDynamicPosition, Platform::Behaviour)
  Platform::WorldBendController* _bendController = nullptr;
  Platform::Transform* _parent = nullptr;
  Platform::Vector3 _offset{0.f};
  bool _recalculateRotation = false;

  void OnSystemUpdate(float deltaTime) override;
  void Place();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Platform::Transform* _transform = nullptr;
};

}  // namespace Presentation
