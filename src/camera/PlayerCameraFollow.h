#pragma once
#include "framework/update/IUpdatable.h"
#include "platform/core/AnimationCurve.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {
class VirtualCamera;
class CameraTransposer;
}  // namespace Platform
namespace Dashers {
class Dasher;
}

namespace Presentation {

// Points the virtual camera at the player's dasher: a fixed distance in the
// lobby, backing away and rising as the tower grows during a match, and
// jumping along when the dasher is teleported across the wrap edge.
class PlayerCameraFollow : public Platform::Behaviour, public UpdateSys::IUpdatable {
 public:
  DASHERS_COMPONENT(PlayerCameraFollow, Platform::Behaviour)
  Platform::VirtualCamera* _vcam = nullptr;
  Platform::AnimationCurve _normalYToTargetsMass = Platform::AnimationCurve::Linear(0.f, 13.f, 100.f, 30.f);
  Platform::AnimationCurve _normalZToTargetsMass = Platform::AnimationCurve::Linear(0.f, -11.f, 100.f, -24.f);
  Platform::Vector3 _distanceInLobby{0.f, 13.f, -11.f};
  float _distanceLerpSpeed = 0.05f;
  Platform::CameraTransposer* _vcamTransporter = nullptr;
  // Fog distances from the camera at the lobby distance; a camera further
  // back moves both out by as much.
  float _fogStartInLobby = 25.f;
  float _fogEndInLobby = 90.f;

  void OnSystemUpdate(float deltaTime) override;
  bool InLobby() const { return _inLobby; }
  Dashers::Dasher* Target() const { return _target; }

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void StartTracking(Dashers::Dasher* dasher);
  void StopTracking(Dashers::Dasher* dasher);
  void ApplyLobbyDistance();
  void ReviseOffset();
  void ApplyFog();

  Dashers::Dasher* _target = nullptr;
  Platform::Vector3 _targetPositionBeforeWarp{0.f};
  bool _inLobby = true;
  bool _tracking = false;
};

}  // namespace Presentation
