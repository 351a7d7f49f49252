/*
 * Ranks the player against the bots still in play: a player at 30 facing live bots at 40, 30 and
 * 20 is placed second.
 */
#include "match/MatchPlayerData.h"

namespace Data::Matchmaking {

int PlayerPlace(const std::vector<MatchPlayerData*>& players, bool playerOut) {
  const MatchPlayerData* player = nullptr;
  for (const MatchPlayerData* p : players)
    if (p && p->ControlledByPlayer) player = p;
  int place = 1;
  for (const MatchPlayerData* p : players) {
    if (!p || p->ControlledByPlayer || !p->IsAlive) continue;
    if (playerOut || !player || p->TotalScore > player->TotalScore) ++place;
  }
  return place;
}

}  // namespace Data::Matchmaking
