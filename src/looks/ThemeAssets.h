#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace Data {

class ThemeList;

// Reads the theme list (JSON) and checks it:
//   { "defaultTheme": "meadow",
//     "themes": [ { "id": "meadow",
//                   "sky": { "top": [r, g, b], "horizon": [r, g, b], "bottom": [r, g, b] },
//                   "ground": { "base": [r, g, b], "pattern": [r, g, b], "patternScale": 2 },
//                   "background": "Background/Hills",        (optional)
//                   "levelTextColor": [r, g, b, a],
//                   "levelTextOutline": [r, g, b, a] } ] }
// A damaged theme is logged and skipped. The default theme is the listed
// theme named by "defaultTheme"; when that is missing or unknown the first
// listed theme serves, and with no usable theme at all a plain built-in one.
class ThemeAssets {
 public:
  static std::unique_ptr<ThemeList> Load(const std::string& path);
  static std::unique_ptr<ThemeList> Parse(std::string_view text, const std::string& fileLabel);
};

}  // namespace Data
