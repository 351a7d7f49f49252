/*
 * Gives the reasons a GameOverData record can carry, Consumed being its default.
 */
#pragma once

namespace Data::Matchmaking {

enum class GameOverReason { Consumed = 0, TimeOut = 1 };

}  // namespace Data::Matchmaking
