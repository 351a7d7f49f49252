#pragma once
#include "framework/update/IUpdatable.h"
#include "platform/core/Behaviour.h"

namespace Platform {
class RectTransform;
}

namespace UI {

// A notice that pops in, stays and shrinks away: scale 0 to 1 over the fade
// time, stay, 1 to 0, on scaled game time. Popping again while it plays
// restarts from scale 0. It animates itself frame by frame rather than
// through a tween sequence, so a pop-up in play allocates nothing.
class PopupObject : public Platform::Behaviour, public UpdateSys::IUpdatable {
 public:
  DASHERS_COMPONENT(PopupObject, Platform::Behaviour)
  float _fadeDuration = 0.5f;
  float _stayDuration = 1.f;
  Platform::RectTransform* _rectTransform = nullptr;  // editor

  void Popup();
  bool playing() const { return _playing; }

  void OnSystemUpdate(float deltaTime) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Jumps a running animation to its end (scale 0).
  void Complete();
  void SetScale(float s);

  float _elapsed = 0.f;
  bool _playing = false;
};

}  // namespace UI
