#include "app/DataDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/app/BrowserStorage.h"

namespace App {
namespace fs = std::filesystem;

std::string DataDirectory::DefaultPath() {
  // In a browser page only the storage-backed folder survives a reload.
  if (const char* kept = Platform::BrowserStorage::Root(); *kept) return (fs::path(kept) / "dashers").string();
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "dashers").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local" / "share" / "dashers").string();
  return (fs::temp_directory_path() / "dashers").string();
}

namespace {
bool Usable(const fs::path& dir, std::string& why) {
  std::error_code ec;
  fs::create_directories(dir / "Data", ec);
  if (ec) {
    why = "cannot create " + (dir / "Data").string() + ": " + ec.message();
    return false;
  }
  fs::path probe = dir / "Data" / ".write-test";
  {
    std::ofstream out(probe, std::ios::binary | std::ios::trunc);
    if (!(out << "ok")) {
      why = "cannot write in " + (dir / "Data").string();
      return false;
    }
  }
  fs::remove(probe, ec);
  return true;
}
// A fixed shared name could already hold another user's files or links: a
// folder of our own, made fresh and readable by us alone. Empty on failure.
std::string MakePrivate() {
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / "dashers-XXXXXX").string();
  std::string why;
  if (!ec && ::mkdtemp(pattern.data()) && Usable(pattern, why)) return pattern;
  return {};
}
}  // namespace

std::string DataDirectory::Prepare(const std::string& requested, std::string& message) {
  fs::path dir = requested.empty() ? fs::path(DefaultPath()) : fs::path(requested);
  std::string why;
  if (Usable(dir, why)) return dir.string();
  const std::string own = MakePrivate();
  if (!own.empty()) {
    message = "Data directory unusable (" + why + "); using the private folder " + own +
              " for this run (progress is kept there only).";
    return own;
  }
  message = "Data directory unusable (" + why + "); progress will not be saved.";
  return dir.string();
}

std::string DataDirectory::PreparePrivate(std::string& message) {
  const std::string own = MakePrivate();
  if (own.empty()) return Prepare(std::string(), message);
  message = "This run keeps its profile in the private folder " + own +
            ", apart from the player's own (--data-dir picks a folder).";
  return own;
}

}  // namespace App
