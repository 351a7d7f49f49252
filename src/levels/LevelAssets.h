#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Data::Levels {

class LevelData;
class LevelList;

// Reads the level list and the level files (JSON) and checks them. A damaged
// record (unknown template, missing field, wrong type, bad number) is logged
// with the file and the place and skipped; a level without a usable id or a
// file that cannot be parsed is left out of the list. Nothing here throws.
//
// The list file: { "levels": ["level_01", "level_02", ...] }, each entry the
// stem of a file in `levelsDir` and of its baked graph in `graphsDir`.
// A level file:
//   { "id": "level_01",
//     "foodSpawnDelay": 1.0,
//     "foodTemplates": ["FoodCube", "FoodGem"],
//     "defaultOpponentPreset": { "min": 1, "max": 6 },
//     "opponentPresets": [ { "minQuantity": 1, "maxQuantity": 2, "min": 10, "max": 20 } ],
//     "elements": [ { "template": "Wall", "position": [x, y, z],
//                     "rotation": [ex, ey, ez] or [qx, qy, qz, qw], "scale": [sx, sy, sz] } ],
//     "navigation": { ... }   (the obstacle description the build's baker reads) }
// Each level gets a template named "Level/<id>" whose root carries the
// LevelObject with the element records.
class LevelAssets {
 public:
  // The path of a level's file ("level_01", ".json") or baked graph
  // ("level_01", ".navgraph"); empty when there is none.
  using Locator = std::function<std::string(const std::string& stem, const char* extension)>;

  static std::unique_ptr<LevelList> LoadList(const std::string& listPath, const std::string& levelsDir,
                                             const std::string& graphsDir);
  static std::unique_ptr<LevelList> LoadList(const std::string& listPath, const Locator& locate);
  // Null when the level is unusable (logged).
  static std::unique_ptr<LevelData> LoadLevel(const std::string& levelPath, const std::string& graphPath);
  // As LoadLevel, from text; `fileLabel` names the file in log lines.
  static std::unique_ptr<LevelData> ParseLevel(std::string_view text, const std::string& fileLabel,
                                               const std::string& graphPath);

  static constexpr float kMaxCoordinate = 10000.f;
  static constexpr float kMaxScale = 1000.f;
};

}  // namespace Data::Levels
