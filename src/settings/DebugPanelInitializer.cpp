/*
 * Copies the defaults asset into the shared SROptions object one setter at a time, so listeners
 * hear of each option separately and, on an early signal, can still read old values of the later
 * ones.
 */
#include "settings/DebugPanelInitializer.h"

#include "settings/DebugPanelDefaults.h"
#include "settings/SROptions.h"

namespace RuntimeSettings {

bool DebugPanelInitializer::PanelEnabled() { return SROptions::IsPanelEnabled(); }
void DebugPanelInitializer::SetPanelEnabled(bool enabled) { SROptions::SetPanelEnabled(enabled); }

void DebugPanelInitializer::Awake() {
  if (!PanelEnabled()) return;
  SROptions::RegisterInPanel();
  // Without an asset the options stay listed and keep their current values.
  if (!_defaultOptions) return;
  const DebugPanelDefaults& d = *_defaultOptions;
  SROptions& o = SROptions::Current();
  o.SetMaxMoveSpeed(d.MaxMoveSpeed);
  o.SetStartBiggerCount(d.StartBiggerCount);
  o.SetInterpolatePlayerDir(d.InterpolatePlayerDir);
  o.SetDirInterpolationSpeed(d.DirInterpolationSpeed);
  o.SetShootingRange(d.ShootingRange);
  o.SetShootingAngle(d.ShootingAngle);
  o.SetShootDelay(d.ShootDelay);
  o.SetShootCost(d.ShootCost);
  o.SetShootDamage(d.ShootDamage);
}

}  // namespace RuntimeSettings
