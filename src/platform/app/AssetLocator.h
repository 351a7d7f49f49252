#pragma once
#include <string>
#include <string_view>

namespace Platform {

// Finds data files by their path below the assets folder ("levels/list.json").
// Looks in an explicit root (set by the game or a test), then in ./assets,
// then in the source tree's and the build tree's assets folders this program
// was built from (the build tree holds generated data such as baked graphs).
class AssetLocator {
 public:
  static void SetRoot(std::string root);
  // The full path of the first existing match, or empty when there is none.
  static std::string Find(std::string_view relative);
  // Like Find, but falls back to the source tree's path so that error
  // messages name the file that was expected.
  static std::string Resolve(std::string_view relative);
};

}  // namespace Platform
