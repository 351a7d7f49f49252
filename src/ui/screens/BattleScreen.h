#pragma once
#include <string>

#include "framework/update/IUpdatable.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {
class GameObject;
class Text;
}  // namespace Platform
namespace Battle {
class DuelClock;
}

namespace UI::Screens {

// The duel's overlay from Hub::BattleStarted until the match ends or the
// player goes back to the lobby: the preparation panel first, then, after
// `_fightAfterSeconds` of game time, the battle panel, which clears the view
// of the rival after `_fightShownSeconds` more. While the duel's clock runs
// it shows the time left ("1:30"), red in its last `_hurrySeconds`.
class BattleScreen : public Platform::Behaviour, public UpdateSys::IUpdatable {
 public:
  DASHERS_COMPONENT(BattleScreen, Platform::Behaviour)
  Platform::GameObject* _root = nullptr;                // editor
  Platform::GameObject* _prepeareToBattleUI = nullptr;  // editor
  Platform::GameObject* _battleUI = nullptr;            // editor
  float _fightAfterSeconds = 1.5f;
  float _fightShownSeconds = 1.f;
  const Battle::DuelClock* _clock = nullptr;  // editor
  Platform::GameObject* _clockUI = nullptr;   // editor
  Platform::Text* _clockText = nullptr;       // editor
  int _hurrySeconds = 10;
  Platform::Color _calmColor{1.f, 1.f, 1.f, 1.f};
  Platform::Color _hurryColor{1.f, 0.3f, 0.3f, 1.f};

  void Toggle(bool active);
  bool visible() const;
  void OnSystemUpdate(float deltaTime) override;
  // Seconds as the clock shows them, "m:ss" (90 is "1:30"); into `out`, whose
  // room is kept.
  static void ClockText(int seconds, std::string& out);

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void ShowPreparation();
  Platform::Routine SwitchToBattle();

  void ShowClock();

  Platform::RoutineHandle _switch;
  bool _updating = false;
  int _shownSeconds = -1;
  std::string _clockBuffer;
};

}  // namespace UI::Screens
