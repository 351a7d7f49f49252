#pragma once

namespace Content {

// Names of the food templates; the level files list these.
namespace FoodNames {
inline constexpr const char* Cube = "FoodCube";
inline constexpr const char* Gem = "FoodGem";
inline constexpr const char* Walker = "FoodWalker";
}  // namespace FoodNames

// The three food kinds: a small cube (mass 1), a gem (mass 2) and a walking
// creature (mass 3) that wanders while it is on the level. Each has a copy
// template ("<name>/Fake") for the wrap-around arena.
void RegisterFoodTemplates();

}  // namespace Content
