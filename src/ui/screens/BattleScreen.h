#pragma once
#include "platform/core/Behaviour.h"

namespace Platform {
class GameObject;
}

namespace UI::Screens {

// The duel's overlay: the preparation panel from Hub::BattleStarted until the
// match ends or the player goes back to the lobby.
class BattleScreen : public Platform::Behaviour {
 public:
  Platform::GameObject* _root = nullptr;                // editor
  Platform::GameObject* _prepeareToBattleUI = nullptr;  // editor
  Platform::GameObject* _battleUI = nullptr;            // editor

  void Toggle(bool active);
  bool visible() const;

 protected:
  void Awake() override;
};

}  // namespace UI::Screens
