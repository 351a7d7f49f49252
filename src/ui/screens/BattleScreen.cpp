/*
 * Runs the duel overlay with one root object and one timed routine. Showing and hiding both go
 * through Toggle, which stops the running routine first, so a new battle restarts the timing and a
 * closed screen has no panel switch pending.
 */
#include "ui/screens/BattleScreen.h"

#include "framework/signals/Hub.h"
#include "platform/core/GameObject.h"
#include "platform/routines/Awaitables.h"
#include "ui/screens/ScreenTransition.h"

namespace UI::Screens {

using Data::Hub;

void BattleScreen::Awake() {
  Platform::GameObject& go = gameObject();
  Hub::BattleStarted.Subscribe([this] { ShowPreparation(); }).AddTo(go);
  Hub::LevelWin.Subscribe([this](const Data::Gameplay::WinLevelData&) { Toggle(false); }).AddTo(go);
  Hub::GameOver.Subscribe([this](const Data::Gameplay::GameOverData&) { Toggle(false); }).AddTo(go);
  Hub::RequestLobbyTransition.Subscribe([this] { Toggle(false); }).AddTo(go);
}

void BattleScreen::ShowPreparation() {
  Toggle(true);
  if (_prepeareToBattleUI) _prepeareToBattleUI->SetActive(true);
  if (_battleUI) _battleUI->SetActive(false);
  _switch = StartRoutine(SwitchToBattle());
}

// With the default times the battle panel appears after 1.5 s and goes after 2.5 s; the root stays
// active until an event hides it.
Platform::Routine BattleScreen::SwitchToBattle() {
  co_await Platform::WaitForSeconds{_fightAfterSeconds};
  if (_prepeareToBattleUI) _prepeareToBattleUI->SetActive(false);
  if (_battleUI) _battleUI->SetActive(true);
  co_await Platform::WaitForSeconds{_fightShownSeconds};
  if (_battleUI) _battleUI->SetActive(false);
}

void BattleScreen::Toggle(bool active) {
  StopRoutine(_switch);
  ToggleRoot(_root, active);
}

bool BattleScreen::visible() const { return _root && _root->activeSelf(); }

}  // namespace UI::Screens
