#pragma once
#include "framework/signals/Signal.h"
#include "platform/core/Component.h"

namespace Dashers {

// A dasher's eating sensor: reports every collider entering its trigger.
class DetectionTrigger : public Platform::Component {
 public:
  DASHERS_COMPONENT(DetectionTrigger, Platform::Component)
  SignalsFramework::Signal<Platform::GameObject*> Hit;

  void StartDetection();
  void StopDetection();

  void OnTriggerEnter(Platform::Collider& other) override;
};

}  // namespace Dashers
