/*
 * Registers the level and food recipes and gathers the data files into one GameData, which the
 * caller then owns. The order matters in one place: the arena recipes need the loaded themes.
 */
#include "content/GameData.h"

#include "ai/BotsAISettings.h"
#include "ai/BotsCountSettings.h"
#include "content/FoodTemplates.h"
#include "content/LevelTemplates.h"
#include "levels/LevelAssets.h"
#include "levels/LevelList.h"
#include "looks/SkinAssets.h"
#include "looks/SkinsList.h"
#include "looks/ThemeAssets.h"
#include "looks/ThemeList.h"
#include "match/PlayerNames.h"
#include "platform/app/AssetLocator.h"

namespace Content {

// Defined here, where the member types are complete; unique_ptr can't delete the types that the
// header only declares.
GameData::GameData() = default;
GameData::~GameData() = default;

std::unique_ptr<GameData> LoadGameData() {
  auto data = std::make_unique<GameData>();
  RegisterLevelElementTemplates();
  RegisterFoodTemplates();
  data->themes = Data::ThemeAssets::Load(Platform::AssetLocator::Resolve("themes.json"));
  data->skins = Skins::Data::SkinAssets::Load(Platform::AssetLocator::Resolve("skins.json"));
  data->botNames = std::make_unique<Data::Matchmaking::PlayerNames>(
      Data::Matchmaking::PlayerNames::LoadFromFile(Platform::AssetLocator::Resolve("match/bot_names.json")));
  data->botsCount = std::make_unique<AI::BotsCountSettings>(
      AI::BotsCountSettings::Load(Platform::AssetLocator::Resolve(AI::BotsCountSettings::DefaultFile)));
  data->botsAI = std::make_unique<AI::BotsAISettings>(
      AI::BotsAISettings::Load(Platform::AssetLocator::Resolve(AI::BotsAISettings::DefaultFile)));
  // The arena recipes keep a pointer to this theme list. Moving the GameData pointer leaves the
  // list where it is, but replacing or freeing themes would leave those recipes dangling.
  RegisterArenaTemplates(*data->themes);
  data->levels = Data::Levels::LevelAssets::LoadList(
      Platform::AssetLocator::Resolve("level_list.json"), [](const std::string& stem, const char* extension) {
        return Platform::AssetLocator::Resolve("levels/" + stem + extension);
      });
  return data;
}

}  // namespace Content
