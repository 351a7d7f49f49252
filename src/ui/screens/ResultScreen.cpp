/*
 * Schedules the delayed opening of a result screen and fills in its reward texts. Derived screens
 * call OpenWithDelay, which starts a routine that waits and then calls the virtual Toggle. The
 * reward arrives separately by signal, and a lobby request cancels openings that are still
 * waiting.
 */
#include "ui/screens/ResultScreen.h"

#include "framework/signals/Hub.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "profile/PlayerProfile.h"
#include "ui/screens/ScreenTransition.h"
#include "ui/texts/GainCounterText.h"
#include "utility/StringCache.h"

namespace UI::Screens {

using Data::Hub;

void ResultScreen::Awake() {
  _waitForOpeningDelay = Platform::WaitForSeconds{_openingDelay};
  Platform::GameObject& go = gameObject();
  Hub::PlayerRewardCalculated.Subscribe([this](int reward) { OnReward(reward); }).AddTo(go);
  Hub::RequestLobbyTransition
      .Subscribe([this] {
        // A stopped routine does not reach its own decrement, so the count is zeroed here.
        StopAllRoutines();
        _pending = 0;
      })
      .AddTo(go);
  if (_lobbyBtn)
    _lobbyBtn->onClick
        .Subscribe([this](const Platform::Unit&) {
          Hub::RequestLobbyTransition.Fire();
          ToggleRoot(_root, false);
        })
        .AddTo(go);
}

void ResultScreen::Toggle(bool active) { ToggleRoot(_root, active); }

void ResultScreen::OpenWithDelay() { StartRoutine(Opening()); }

bool ResultScreen::visible() const { return _root && _root->activeSelf(); }

Platform::Routine ResultScreen::Opening() {
  ++_pending;
  co_await _waitForOpeningDelay;
  // Decremented before Toggle, so an override already sees this opening as done.
  --_pending;
  Toggle(true);
}

void ResultScreen::OnReward(int reward) {
  if (_rewardText) {
    _rewardBuffer.assign("+");
    _rewardBuffer += Utility::StringCache::CachedString(reward);
    _rewardText->SetText(_rewardBuffer);
  }
  if (!_softCurrencyText) return;
  // The profile is paid after this signal: the balance still reads the old value.
  const int balance = Profile::PlayerProfile::SoftCurrency();
  _softCurrencyText->Display(balance);
  // A balance of 120 and a reward of 30 count from 120 to 150. With a 2.5 s opening delay the
  // count waits 3 s, half a second beyond that delay.
  _softCurrencyText->Animate(balance, balance + reward, _openingDelay + 0.5f);
}

}  // namespace UI::Screens
