#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {

// The follow-offset stage of a virtual camera: where the rig sits relative to
// its follow target, in world axes, and how softly it gets there.
class CameraTransposer : public Behaviour {
 public:
  DASHERS_COMPONENT(CameraTransposer, Behaviour)
  Vector3 followOffset{0.f, 13.f, -11.f};
  // Seconds to close most of the gap per axis; 0 follows rigidly.
  Vector3 damping{0.f, 0.f, 0.f};
};

}  // namespace Platform
