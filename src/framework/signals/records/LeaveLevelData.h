/*
 * Payload of the Hub's TrackLevelLeave signal, with both numbers starting at zero.
 */
#pragma once

namespace Data::Gameplay {

struct LeaveLevelData {
  int VisualLevelIndex = 0;
  int Progress = 0;
};

}  // namespace Data::Gameplay
