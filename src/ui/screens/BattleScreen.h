#pragma once
#include "platform/core/Behaviour.h"

namespace Platform {
class GameObject;
}

namespace UI::Screens {

// The duel's overlay from Hub::BattleStarted until the match ends or the
// player goes back to the lobby: the preparation panel first, then, after
// `_fightAfterSeconds` of game time, the battle panel, which clears the view
// of the rival after `_fightShownSeconds` more.
class BattleScreen : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(BattleScreen, Platform::Behaviour)
  Platform::GameObject* _root = nullptr;                // editor
  Platform::GameObject* _prepeareToBattleUI = nullptr;  // editor
  Platform::GameObject* _battleUI = nullptr;            // editor
  float _fightAfterSeconds = 1.5f;
  float _fightShownSeconds = 1.f;

  void Toggle(bool active);
  bool visible() const;

 protected:
  void Awake() override;

 private:
  void ShowPreparation();
  Platform::Routine SwitchToBattle();

  Platform::RoutineHandle _switch;
};

}  // namespace UI::Screens
