#pragma once
#include <functional>

namespace Platform {

// Files that must outlive the page in a browser (profile, settings) live in
// a folder backed by the browser's IndexedDB: it is read in before the game
// starts and written back whenever the application pauses. On the desktop
// (and in a node program) files are files and all of this does nothing.
class BrowserStorage {
 public:
  // The folder kept in the browser's storage; empty on the desktop.
  static const char* Root();
  // Runs `start` once the folder has been read in: at once on the desktop
  // (returning its result), from a later browser frame in a page (returning 0).
  static int Open(std::function<int()> start);
  // Writes the folder back to the browser's storage (asynchronously).
  static void Flush();
};

}  // namespace Platform
