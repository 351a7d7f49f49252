#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ClosedSpace {

// An edge trigger: whatever teleportable enters it is moved to the matching
// point beyond the opposite teleporter.
class Teleporter : public Platform::Component {
 public:
  DASHERS_COMPONENT(Teleporter, Platform::Component)
  enum class InvertCoordiantes : int { None = 0, OnlyX = 1, OnlyZ = 2, BothXAndY = 3 };

  // Template fields.
  Platform::Transform* _oppositeTeleporter = nullptr;
  InvertCoordiantes _invertPosition = InvertCoordiantes::None;
  Platform::Transform* _transform = nullptr;

  // The destination of a root at targetPosition: its offset from this
  // teleporter, mirrored as the mode says (never the height), added to the
  // opposite teleporter's position.
  static Platform::Vector3 Destination(const Platform::Vector3& targetPosition,
                                       const Platform::Vector3& teleporterPosition,
                                       const Platform::Vector3& oppositePosition, InvertCoordiantes mode);

  void OnTriggerEnter(Platform::Collider& other) override;

 protected:
  void Awake() override;
};

}  // namespace ClosedSpace
