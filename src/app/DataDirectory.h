#pragma once
#include <string>

namespace App {

// Chooses and prepares the folder for the profile and settings. An unusable
// folder is reported and replaced by a fresh private temporary one (owner
// only), so the game still runs (progress is then not kept).
class DataDirectory {
 public:
  static std::string DefaultPath();
  // Returns the folder to use; `message` explains a fallback (empty otherwise).
  static std::string Prepare(const std::string& requested, std::string& message);
  // A fresh private folder for a run nobody plays (headless, the autopilot),
  // so the player's own progress stays as it was; `message` names it.
  static std::string PreparePrivate(std::string& message);
};

}  // namespace App
