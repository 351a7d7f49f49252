#pragma once
#include "framework/signals/records/GameOverReason.h"

namespace Data::Gameplay {

struct GameOverData {
  Data::Matchmaking::GameOverReason Reason = Data::Matchmaking::GameOverReason::Consumed;
  bool RevivedAlready = false;
  int Progress = 0;  // percent of bots eliminated
};

}  // namespace Data::Gameplay
