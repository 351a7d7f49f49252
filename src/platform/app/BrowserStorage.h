#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace Platform {

// Files that must outlive the page in a browser (profile, settings) live in
// a folder backed by the browser's IndexedDB: it is read in before the game
// starts, and every save goes through to the browser's storage at once. On
// the desktop (and in a node program) files are files.
class BrowserStorage {
 public:
  // The folder kept in the browser's storage; empty on the desktop.
  static const char* Root();
  // Runs `start` once the folder has been read in: at once on the desktop
  // (returning its result), from a later browser frame in a page (returning 0).
  static int Open(std::function<int()> start);
  // Writes the file atomically (as DataFile::WriteAtomically, which throws on
  // failure) and, in a page, puts it into the browser's storage before it
  // returns. True when the bytes outlive the page: always on the desktop;
  // in a page only while the storage is open and this tab owns the game.
  static bool Save(const std::string& path, std::span<const std::uint8_t> bytes);
  // The whole file (as DataFile::ReadAll).
  static std::vector<std::uint8_t> Load(const std::string& path, std::size_t maxBytes);
  // Whether a save now would outlive the page.
  static bool durable();
  // Writes every changed file back to the browser's storage (the pause).
  static void Flush();
};

}  // namespace Platform
