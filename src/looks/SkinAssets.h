#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace Skins::Data {

class SkinsList;

// Reads the skin list (JSON) and checks it:
//   { "defaultSkin": { "id": "grey", "color": [r, g, b, a] },
//     "skins": [ { "id": "red", "color": [0.9, 0.2, 0.2, 1],
//                  "leaderTemplate": "...", "humanTemplate": "...",
//                  "killHumanEffect": "...", "consumeHumanEffect": "..." } ] }
// The four templates are optional. A damaged skin is logged and skipped; a
// missing default becomes a plain white skin. Never throws.
class SkinAssets {
 public:
  static std::unique_ptr<SkinsList> Load(const std::string& path);
  static std::unique_ptr<SkinsList> Parse(std::string_view text, const std::string& fileLabel);
};

}  // namespace Skins::Data
