#include "app/DataDirectory.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/app/BrowserStorage.h"
#include "platform/app/DataFile.h"
#include "profile/PlayerProfile.h"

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
  // A fresh file under a random name: whatever stands in the folder (a link
  // planted under a fixed name, say) is never opened.
  std::string probe = (dir / "Data" / ".write-test-XXXXXX").string();
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) {
    why = "cannot write in " + (dir / "Data").string();
    return false;
  }
  const bool written = ::write(fd, "ok", 2) == 2;
  ::close(fd);
  ::unlink(probe.c_str());
  if (!written) why = "cannot write in " + (dir / "Data").string();
  return written;
}

// The files of a folder that cannot be written, copied into the run's own
// folder, so the player's progress loads and the run's saves land somewhere.
// Returns what was copied.
std::string CopyKeptFiles(const fs::path& from, const fs::path& to) {
  const fs::path profile = fs::path(Profile::PlayerProfile::DirName) / Profile::PlayerProfile::FileName;
  std::string copied;
  for (const fs::path& rel : {profile}) {
    if (!Platform::DataFile::Exists((from / rel).string())) continue;
    try {
      auto bytes = Platform::DataFile::ReadAll((from / rel).string(), Profile::PlayerProfile::MaxFileSize);
      Platform::DataFile::WriteAtomically((to / rel).string(), bytes);
      copied = (from / rel).string();
    } catch (const std::exception&) {
      // Unreadable there: the run starts a fresh profile, as it would in place.
    }
  }
  return copied;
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
    const std::string loaded = CopyKeptFiles(dir, own);
    if (!loaded.empty())
      message = "Data directory unusable (" + why + "): progress cannot be saved there. The profile was loaded from " +
                loaded + "; this run saves it in the private folder " + own + " only.";
    else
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
