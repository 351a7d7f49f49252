#pragma once
#include "framework/update/IUpdatable.h"
#include "platform/core/Behaviour.h"

namespace UI {

// The start-up splash: the game's title over everything for about a second,
// swallowing every press (its full-screen image is the topmost raycast
// target; keys and typed text are reset every frame, so it must update
// before whatever reads them), then a short extra wait before its object
// switches itself off.
// The splash runs on unscaled time so a frozen game cannot keep it up.
class SplashScreenBlocker : public Platform::Behaviour, public UpdateSys::IUpdatable {
 public:
  DASHERS_COMPONENT(SplashScreenBlocker, Platform::Behaviour)
  float _delayBeforeDisable = 0.1f;
  float _splashDuration = 1.f;  // how long the title shows

  void OnSystemUpdate(float deltaTime) override;
  bool splashFinished() const { return _shownFor >= _splashDuration; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float _delayTimer = 0.f;
  bool _delayBeforeHiding = false;
  float _shownFor = 0.f;
};

}  // namespace UI
