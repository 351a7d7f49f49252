#pragma once
#include <optional>
#include <string_view>

namespace App {

// Who the autopilot plays as in a headless run.
// - skilled: today's autopilot; it sees everything around it and across the
//   edges, hunts the bots left wherever they are and dodges every throw.
// - novice: a person new to the game (NovicePlayer).
// - idle: presses Play and never touches the screen again.
enum class PlayerModel { Skilled, Novice, Idle };

std::optional<PlayerModel> ParsePlayerModel(std::string_view name);
const char* NameOf(PlayerModel model);

}  // namespace App
