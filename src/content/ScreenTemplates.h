#pragma once

namespace Platform {
class GameObject;
}
namespace Data {
class ThemeList;
}
namespace Battle {
class DuelClock;
}

namespace Content {

// The user interface of the game scene: the in-match layer (markers,
// leaderboard, overlay, duel banner), the screens (lobby, results, pause) and
// the start-up splash, each on its own canvas, laid out for a 1080x1920
// reference that scales to any window and keeps to the safe area. The
// duel's clock, when given, is shown during the duel.
void BuildScreens(Platform::GameObject& root, const Data::ThemeList* themes, const Battle::DuelClock* clock = nullptr);

// How many dashers can carry a marker at once.
constexpr int kIndicatorCount = 16;
// Rows of the match's score table.
constexpr int kLeaderboardRows = 6;
// Numbers whose texts are made when the screens are built.
constexpr int kWarmNumbers = 2048;

}  // namespace Content
