/*
 * Turns a path relative to the assets folder into the path of an existing regular file by trying a
 * fixed list of folders in order. SetRoot affects later lookups only, as nothing found is cached.
 */
#include "platform/app/AssetLocator.h"

#include <filesystem>
#include <system_error>

namespace Platform {
namespace {
std::string& Root() {
  static std::string root;
  return root;
}
bool Exists(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}
}  // namespace

void AssetLocator::SetRoot(std::string root) { Root() = std::move(root); }

std::string AssetLocator::Find(std::string_view relative) {
  namespace fs = std::filesystem;
  const fs::path rel{std::string(relative)};
  if (rel.is_absolute()) return Exists(rel) ? rel.string() : std::string();
  // Order is priority: a file under the explicit root hides one of the same name further down.
  // Without a root the first entry is an empty path, which the loop skips.
  const fs::path candidates[] = {
      Root().empty() ? fs::path() : fs::path(Root()) / rel,
      fs::path("assets") / rel,
      fs::path(DASHERS_SOURCE_DIR) / "assets" / rel,
      fs::path(DASHERS_BINARY_DIR) / "assets" / rel,
  };
  for (const auto& c : candidates)
    if (!c.empty() && Exists(c)) return c.string();
  return {};
}

std::string AssetLocator::Resolve(std::string_view relative) {
  std::string found = Find(relative);
  if (!found.empty()) return found;
  return (std::filesystem::path(DASHERS_SOURCE_DIR) / "assets" / std::string(relative)).string();
}

}  // namespace Platform
