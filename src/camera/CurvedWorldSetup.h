/*
 * Declares a component that connects dasher signals to a bend controller.
 */
#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {
class WorldBendController;
}

namespace Presentation {

// Bends the world around the player's dasher.
class CurvedWorldSetup : public Platform::Behaviour {
 public:
  // The controller is set from outside and may stay null; every use checks it first.
  DASHERS_COMPONENT(CurvedWorldSetup, Platform::Behaviour)
  Platform::WorldBendController* _worldController = nullptr;

  void SetBendPivotPosition(const Platform::Vector3& point);

 protected:
  void Awake() override;
};

}  // namespace Presentation
