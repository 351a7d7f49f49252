#pragma once
#include "contracts/ITransformable.h"
#include "framework/signals/Signal.h"
#include "platform/core/Component.h"

namespace ClosedSpace {

// What a teleporter moves: the root of an object, with signals around the move.
class TeleporterTarget : public Platform::Component, public virtual Data::Contracts::ITransformable {
 public:
  DASHERS_COMPONENT(TeleporterTarget, Platform::Component, Data::Contracts::ITransformable)
  Platform::Transform* _rootParent = nullptr;

  SignalsFramework::Signal<> BeforeTeleportOccured;
  SignalsFramework::Signal<> AfterTeleportOccured;

  Platform::Vector3 Position() const override;
  Platform::Transform& Transform() const override;

  void TeleportTo(const Platform::Vector3& point);

 protected:
  void Awake() override;
};

}  // namespace ClosedSpace
