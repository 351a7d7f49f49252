#pragma once
#include <memory>

namespace RuntimeSettings {
namespace RemoteAdapter {
class GameSettings;
}

// Global access point to the game's settings asset, set by the settings
// manager; empty before it is created.
class Settings {
 public:
  static RemoteAdapter::GameSettings* GameSettings() { return _gameSettings.get(); }
  static void SetGameSettings(std::shared_ptr<RemoteAdapter::GameSettings> settings);
  static void Reset();

 private:
  static inline std::shared_ptr<RemoteAdapter::GameSettings> _gameSettings;
};

}  // namespace RuntimeSettings
