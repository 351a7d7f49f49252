/*
 * Applies the frame rate, publishes the settings asset globally and fills its lookup table, all in
 * Awake.
 */
#include "settings/SettingsManager.h"

#include "platform/app/Application.h"
#include "platform/host/Engine.h"
#include "settings/GameSettings.h"
#include "settings/Settings.h"
#include "utility/SceneExt.h"

namespace RuntimeSettings {
namespace {
const bool g_managerReset = Platform::Engine::RegisterReset([] { SettingsManager::ResetStatics(); });
}

void SettingsManager::Awake() {
  (void)g_managerReset;
  Platform::Application::SetTargetFrameRate(_targetFrameRate);
  Platform::Application::SetVSync(false);  // paced by the target rate alone
  Settings::SetGameSettings(GameSettings);
  // The global pointer is already replaced here, so a missing asset leaves it empty and readiness
  // is not raised.
  if (!GameSettings) {
    Utility::SceneExt::ComponentNotAssigned(*this);
    return;
  }
  // Readiness follows the lookup being filled, never before.
  GameSettings->PushLocalDefaults();
  _isReady = true;
}

}  // namespace RuntimeSettings
