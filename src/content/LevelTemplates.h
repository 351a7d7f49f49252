#pragma once
#include <string>

namespace Data {
class ThemeList;
}

namespace Content {

// Names of the level element and background templates in the TemplateLibrary;
// the level files name these.
namespace LevelNames {
inline constexpr const char* Wall = "Wall";
inline constexpr const char* Crate = "Crate";
inline constexpr const char* Pillar = "Pillar";
// The same obstacles near an arena edge, shown again across it.
inline constexpr const char* WrappedSuffix = "/Wrapped";
inline constexpr const char* DasherBounds = "DasherBounds";
inline constexpr const char* FoodBounds = "FoodBounds";
// "Arena/<size>": the level centre, the ground, the zones and teleporters of
// a square arena of that edge length.
inline constexpr const char* ArenaPrefix = "Arena/";
inline constexpr int ArenaSizes[] = {60, 70, 80, 90, 100};
inline constexpr const char* Hills = "Background/Hills";
inline constexpr const char* Dunes = "Background/Dunes";
inline constexpr const char* IceSpikes = "Background/IceSpikes";
inline constexpr const char* Crystals = "Background/Crystals";
inline constexpr const char* Lollipops = "Background/Lollipops";
}  // namespace LevelNames

std::string ArenaTemplateName(int size);

// Obstacles, spawn areas and theme backgrounds (none of them needs loaded data).
void RegisterLevelElementTemplates();
// The arenas dress their ground from the theme list.
void RegisterArenaTemplates(const Data::ThemeList& themes);

}  // namespace Content
