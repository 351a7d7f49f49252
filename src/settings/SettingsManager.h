#pragma once
#include <memory>

#include "platform/core/Behaviour.h"

namespace RuntimeSettings {
namespace RemoteAdapter {
class GameSettings;
}

// Fixes the frame rate and installs the game settings when it is created; it
// must be created before any component that reads a setting when created.
class SettingsManager final : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(SettingsManager, Platform::Behaviour)
  int _targetFrameRate = 60;
  std::shared_ptr<RemoteAdapter::GameSettings> GameSettings;

  static bool IsReady() { return _isReady; }
  static void ResetStatics() { _isReady = false; }

 protected:
  void Awake() override;

 private:
  static inline bool _isReady = false;
};

}  // namespace RuntimeSettings
