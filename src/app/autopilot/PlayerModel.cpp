/*
 * Converts player models to names and back; parsing is case sensitive and gives nullopt for an
 * unknown name, while NameOf falls back to "skilled".
 */
#include "app/autopilot/PlayerModel.h"

namespace App {

std::optional<PlayerModel> ParsePlayerModel(std::string_view name) {
  if (name == "skilled") return PlayerModel::Skilled;
  if (name == "novice") return PlayerModel::Novice;
  if (name == "idle") return PlayerModel::Idle;
  return std::nullopt;
}

const char* NameOf(PlayerModel model) {
  switch (model) {
    case PlayerModel::Novice: return "novice";
    case PlayerModel::Idle: return "idle";
    case PlayerModel::Skilled: break;
  }
  return "skilled";
}

}  // namespace App
