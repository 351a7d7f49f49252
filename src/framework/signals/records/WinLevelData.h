#pragma once

namespace Data::Gameplay {

struct WinLevelData {
  int VisualLevelIndex = 0;  // the player's level number from 0, before the win advances it
  int Progress = 0;
};

}  // namespace Data::Gameplay
