#pragma once
#include <string>

#include "platform/core/AnimationCurve.h"
#include "platform/core/Math.h"

namespace Content {

// Tunable numbers of the camera and the world bend (assets/presentation/camera.json).
struct PresentationAssets {
  Platform::Vector3 distanceInLobby{0.f, 16.f, -12.f};
  Platform::AnimationCurve heightByTowerSize = Platform::AnimationCurve::Linear(0.f, 16.f, 100.f, 48.f);
  Platform::AnimationCurve depthByTowerSize = Platform::AnimationCurve::Linear(0.f, -12.f, 100.f, -34.f);
  float pitchDegrees = 52.f;
  float fieldOfView = 50.f;
  float bendStrength = 0.0028f;

  // Reads the file; a missing or damaged file, or a bad value, is logged with
  // the file's name and leaves the defaults.
  static PresentationAssets Load(const std::string& path);
};

}  // namespace Content
