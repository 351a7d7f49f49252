/*
 * Runs the duel overlay from Hub signals. A battle start shows the preparation panel, launches a
 * routine that swaps the panels on timed waits and, if a duel clock is running, registers for
 * frame updates that redraw the time left. A win, a game over or a lobby request goes through
 * Toggle(false), which stops both the routine and the updates. The `_updating` flag pairs each
 * StartUpdate with one StopUpdate, whether hiding or disabling comes first.
 */
#include "ui/screens/BattleScreen.h"

#include "framework/signals/Hub.h"
#include "framework/update/UpdateSystemExt.h"
#include "match/DuelClock.h"
#include "platform/core/GameObject.h"
#include "platform/routines/Awaitables.h"
#include "platform/ui/Text.h"
#include "ui/screens/ScreenTransition.h"
#include "utility/StringCache.h"

namespace UI::Screens {

using Data::Hub;

void BattleScreen::Awake() {
  Platform::GameObject& go = gameObject();
  Hub::BattleStarted.Subscribe([this] { ShowPreparation(); }).AddTo(go);
  Hub::LevelWin.Subscribe([this](const Data::Gameplay::WinLevelData&) { Toggle(false); }).AddTo(go);
  Hub::GameOver.Subscribe([this](const Data::Gameplay::GameOverData&) { Toggle(false); }).AddTo(go);
  Hub::RequestLobbyTransition.Subscribe([this] { Toggle(false); }).AddTo(go);
  _clockBuffer.reserve(16);
  if (_clockUI) _clockUI->SetActive(false);
}

void BattleScreen::OnDisable() {
  if (_updating) UpdateSys::UpdateSystemExt::StopUpdate(this);
  _updating = false;
}

void BattleScreen::ShowPreparation() {
  // Has to precede StartRoutine: Toggle stops the routine held in `_switch`, so a repeated battle
  // start leaves no older one swapping panels.
  Toggle(true);
  if (_prepeareToBattleUI) _prepeareToBattleUI->SetActive(true);
  if (_battleUI) _battleUI->SetActive(false);
  _switch = StartRoutine(SwitchToBattle());
  // No clamped time equals -1, so the first ShowClock writes its text even if the new duel starts
  // on the second last shown.
  _shownSeconds = -1;
  const bool clock = _clock && _clock->Running();
  if (_clockUI) _clockUI->SetActive(clock);
  if (clock) {
    // Every text the clock will show is made now, not in the duel's frames.
    for (int left = _clock->SecondsLeft(); left >= 0; --left) ClockText(left, _clockBuffer);
    ShowClock();
    if (!_updating) UpdateSys::UpdateSystemExt::StartUpdate(this);
    _updating = true;
  }
}

void BattleScreen::OnSystemUpdate(float) {
  // The clock stops as the duel is decided; the screen goes with the result.
  if (_clock && _clock->Running()) ShowClock();
}

// Negative input reads as "0:00"; 65 gives 65 / 60 = 1 and 65 % 60 = 5, so "1:05".
void BattleScreen::ClockText(int seconds, std::string& out) {
  if (seconds < 0) seconds = 0;
  out.assign(Utility::StringCache::CachedString(seconds / 60));
  out += ':';
  out += Utility::StringCache::CachedDoubleDigits(seconds % 60);
}

// Callers check `_clock` first, as it is dereferenced here. Text and colour change only when the
// whole second does.
void BattleScreen::ShowClock() {
  const int left = _clock->SecondsLeft();
  if (left == _shownSeconds || !_clockText) return;
  _shownSeconds = left;
  ClockText(left, _clockBuffer);
  _clockText->SetText(_clockBuffer);
  _clockText->SetColor(left <= _hurrySeconds ? _hurryColor : _calmColor);
}

Platform::Routine BattleScreen::SwitchToBattle() {
  co_await Platform::WaitForSeconds{_fightAfterSeconds};
  if (_prepeareToBattleUI) _prepeareToBattleUI->SetActive(false);
  if (_battleUI) _battleUI->SetActive(true);
  co_await Platform::WaitForSeconds{_fightShownSeconds};
  if (_battleUI) _battleUI->SetActive(false);
}

void BattleScreen::Toggle(bool active) {
  // Stopped on hiding too, or a pending wait would still switch the panels afterwards.
  StopRoutine(_switch);
  ToggleRoot(_root, active);
  if (!active && _updating) {
    UpdateSys::UpdateSystemExt::StopUpdate(this);
    _updating = false;
  }
}

bool BattleScreen::visible() const { return _root && _root->activeSelf(); }

}  // namespace UI::Screens
