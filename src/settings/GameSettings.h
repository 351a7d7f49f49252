#pragma once
#include "settings/SettingsRemoteAdapter.h"

namespace RuntimeSettings::RemoteAdapter {

// The settings asset the game uses.
class GameSettings final : public SettingsRemoteAdapter {
 public:
  explicit GameSettings(std::string name = "GameSettings") : SettingsRemoteAdapter(std::move(name)) {}
};

}  // namespace RuntimeSettings::RemoteAdapter
