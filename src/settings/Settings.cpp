/*
 * Shares ownership of the installed settings asset through a static pointer until it is replaced
 * or reset; installing null leaves it empty.
 */
#include "settings/Settings.h"

#include "platform/host/Engine.h"
#include "settings/GameSettings.h"

namespace RuntimeSettings {
namespace {
const bool g_reset = Platform::Engine::RegisterReset([] { Settings::Reset(); });
}

void Settings::SetGameSettings(std::shared_ptr<RemoteAdapter::GameSettings> settings) {
  _gameSettings = std::move(settings);
}

void Settings::Reset() {
  _gameSettings.reset();
  (void)g_reset;
}

}  // namespace RuntimeSettings
