/*
 * Starts from a default-constructed object and lays the fields found in the JSON file over it.
 * Each field is read on its own, so one bad entry leaves the others in effect.
 */
#include "settings/DebugPanelDefaults.h"

#include "settings/AssetJson.h"

namespace RuntimeSettings {

DebugPanelDefaults DebugPanelDefaults::LoadFromFile(const std::string& path) {
  DebugPanelDefaults d;
  auto j = AssetJson::Load(path, "DebugPanelDefaults");
  // Load has already logged the reason, so the untouched defaults are returned quietly.
  if (!j) return d;
  // Keys match by exact case, and each member's type picks the Read overload.
  AssetJson::Read(*j, "name", d._name, path);
  AssetJson::Read(*j, "MaxMoveSpeed", d.MaxMoveSpeed, path);
  AssetJson::Read(*j, "StartBiggerCount", d.StartBiggerCount, path);
  AssetJson::Read(*j, "InterpolatePlayerDir", d.InterpolatePlayerDir, path);
  AssetJson::Read(*j, "DirInterpolationSpeed", d.DirInterpolationSpeed, path);
  AssetJson::Read(*j, "ShootingRange", d.ShootingRange, path);
  AssetJson::Read(*j, "ShootingAngle", d.ShootingAngle, path);
  AssetJson::Read(*j, "ShootDelay", d.ShootDelay, path);
  AssetJson::Read(*j, "ShootCost", d.ShootCost, path);
  AssetJson::Read(*j, "ShootDamage", d.ShootDamage, path);
  return d;
}

}  // namespace RuntimeSettings
