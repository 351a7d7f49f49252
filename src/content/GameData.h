#pragma once
#include <memory>

namespace Data {
class ThemeList;
}
namespace Data::Levels {
class LevelList;
}
namespace Skins::Data {
class SkinsList;
}
namespace Data::Matchmaking {
class PlayerNames;
}
namespace AI {
class BotsAISettings;
class BotsCountSettings;
}  // namespace AI

namespace Content {

// The data assets the game scene is assembled from.
struct GameData {
  GameData();
  ~GameData();
  std::unique_ptr<Data::Levels::LevelList> levels;
  std::unique_ptr<Data::ThemeList> themes;
  std::unique_ptr<Skins::Data::SkinsList> skins;
  std::unique_ptr<Data::Matchmaking::PlayerNames> botNames;
  std::unique_ptr<AI::BotsCountSettings> botsCount;
  std::unique_ptr<AI::BotsAISettings> botsAI;
};

// Registers the level element, food and background templates, then reads
// the theme list, the skin list, the bot names, the bots' counts and AI settings and the level list (with each
// level's baked navigation graph) from the assets. Damaged assets are logged; what is
// usable is kept.
std::unique_ptr<GameData> LoadGameData();

}  // namespace Content
