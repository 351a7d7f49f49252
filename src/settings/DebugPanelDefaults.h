#pragma once
#include <string>

namespace RuntimeSettings {

// Default values of the tuning options (a data asset).
struct DebugPanelDefaults {
  float MaxMoveSpeed = 0.f;
  int StartBiggerCount = 0;
  bool InterpolatePlayerDir = false;
  float DirInterpolationSpeed = 0.f;
  float ShootingRange = 0.f;
  float ShootingAngle = 0.f;
  float ShootDelay = 0.f;
  int ShootCost = 0;
  int ShootDamage = 0;

  std::string _name = "DebugPanelDefaults";
  const std::string& name() const { return _name; }

  // Reads the asset from JSON (fields named as above); a damaged file or field
  // is logged and leaves the zero value.
  static DebugPanelDefaults LoadFromFile(const std::string& path);
};

}  // namespace RuntimeSettings
