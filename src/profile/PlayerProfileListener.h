#pragma once
#include "platform/core/Component.h"

namespace Profile {

// Hands the application's focus and pause notifications, which the engine
// gives to scene components, to the static PlayerProfile.
class PlayerProfileListener final : public Platform::Component {
 public:
  DASHERS_COMPONENT(PlayerProfileListener, Platform::Component)
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;
};

}  // namespace Profile
