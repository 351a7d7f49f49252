#pragma once

namespace Data::Matchmaking {

// DuelLost: shot down (or out of tiles) in the closing duel.
enum class GameOverReason { Consumed = 0, TimeOut = 1, DuelLost = 2 };

}  // namespace Data::Matchmaking
