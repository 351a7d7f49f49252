#pragma once
#include "platform/core/Behaviour.h"

namespace Platform {
class Canvas;
}

namespace UI {

// Draws a canvas only from the start of a match until the return to the
// lobby (its objects stay alive, so what they track keeps up). The lobby
// shows the populated level without the match's markers over it.
class MatchOverlay : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(MatchOverlay, Platform::Behaviour)
  Platform::Canvas* _canvas = nullptr;  // editor

 protected:
  void Awake() override;
};

}  // namespace UI
