#pragma once
#include "platform/core/Behaviour.h"
#include "platform/tween/Tween.h"

namespace Platform {
class RectTransform;
}

namespace UI {

// A notice that pops in, stays and shrinks away: scale 0 to 1 over the fade
// time, stay, 1 to 0. Popping again while it plays restarts from scale 0.
class PopupObject : public Platform::Behaviour {
 public:
  float _fadeDuration = 0.5f;
  float _stayDuration = 1.f;
  Platform::RectTransform* _rectTransform = nullptr;  // editor

  void Popup();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Platform::Sequence _animSequence;
};

}  // namespace UI
