#pragma once

namespace AI {

// How a level's bots wander, and how near the player must be before they
// take it for prey (0: as near as anything else); applied to each spawned
// bot's brain.
struct AISettingsBlock {
  bool WanderingEnabled = true;
  float MinWanderDutation = 1.f;
  float MaxWanderDuration = 2.f;
  float MinWanderTimeout = 6.f;
  float MaxWanderTimeout = 9.f;
  float PlayerNoticeDistance = 0.f;
  // From the level curves: the bots' running speed as a share of a
  // dasher's, and how much of the player's run their duel throws lead.
  float SpeedScale = 1.f;
  float AimLead = 1.f;
};

// The block that applies from a 1-based level number on.
struct SettingsFromLevels {
  int StartFromLevel = 1;
  AISettingsBlock Settings;
};

}  // namespace AI
