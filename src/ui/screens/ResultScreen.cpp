/*
 * Collects a match's outcome from signals and shows it after a delay. The reward, the player's
 * data and the final place arrive separately and are kept or drawn while the screen is still
 * hidden. A derived screen calls OpenWithDelay when its own end signal comes; Opening then waits,
 * fills in the summary and shows the root. A lobby request during the wait cancels the opening.
 */
#include "ui/screens/ResultScreen.h"

#include "framework/signals/Hub.h"
#include "match/MatchPlayerData.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/PlayerProfile.h"
#include "ui/screens/ScreenTransition.h"
#include "ui/texts/GainCounterText.h"
#include "utility/NumberText.h"
#include "utility/StringCache.h"

namespace UI::Screens {

using Data::Hub;

void ResultScreen::Awake() {
  _waitForOpeningDelay = Platform::WaitForSeconds{_openingDelay};
  Platform::GameObject& go = gameObject();
  Hub::PlayerRewardCalculated.Subscribe([this](int reward) { OnReward(reward); }).AddTo(go);
  Hub::RequestLobbyTransition
      .Subscribe([this] {
        StopAllRoutines();
        // A routine stopped in its wait never reaches its own decrement, so the count is reset by
        // hand.
        _pending = 0;
      })
      .AddTo(go);
  Hub::PlayerDataAdded
      .Subscribe([this](Data::Matchmaking::MatchPlayerData* data) {
        // Data of other players, or null, leaves the remembered player unchanged.
        if (data && data->ControlledByPlayer) _player = data;
      })
      .AddTo(go);
  // Keeps a pointer to the sender's list, not a copy, so the place is worked out from the list as
  // it stands when the player is eaten.
  Hub::PlayersGenerated
      .Subscribe([this](const std::vector<Data::Matchmaking::MatchPlayerData*>* players) { _players = players; })
      .AddTo(go);
  Hub::Cleanup.Subscribe([this] { _player = nullptr; }).AddTo(go);
  // The place is taken when the match ends for the player: bots eaten while
  // the fail screen waits do not lift it.
  Hub::CurrentPlayerConsumed
      .Subscribe([this] { _place = _players ? Data::Matchmaking::PlayerPlace(*_players, true) : 1; })
      .AddTo(go);
  Hub::LevelWin.Subscribe([this](const Data::Gameplay::WinLevelData&) { _place = 1; }).AddTo(go);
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
  --_pending;
  // Filled in before the root is shown, so old figures never appear. Kills and mass are read now,
  // after the wait, whereas the place was fixed earlier.
  ShowSummary();
  Toggle(true);
}

void ResultScreen::ShowSummary() {
  if (_placeText) {
    // Assigning one character drops the old text, so place 3 gives "#3" and not an addition to the
    // last result.
    _placeBuffer.assign(1, '#');
    _placeBuffer += Utility::StringCache::CachedString(_place);
    _placeText->SetText(_placeBuffer);
  }
  if (_killsText) _killsText->SetText(Utility::StringCache::CachedString(Profile::PlayerProfile::Stats().Kills));
  // With no player remembered, as after Cleanup, the mass reads 0.
  if (_massText) _massText->SetText(Utility::StringCache::CachedString(_player ? _player->TotalScore : 0));
}

void ResultScreen::CentreReward() {
  if (!_rewardCoin || !_rewardText) return;
  auto* textRect = _rewardText->GetComponent<Platform::RectTransform>();
  if (!textRect) return;
  const float coin = _rewardCoin->sizeDelta().x;
  // For a coin 40 wide, a gap of 20 and text 100 wide, the total is 160: the coin's centre goes to
  // -60 and the text starts at -20, so the block spans -80 to 80.
  const float total = coin + _rewardGap + _rewardText->preferredSize().x;
  // The coin and the text's left edge, as one block about the centre.
  _rewardCoin->SetAnchoredPosition({-total * 0.5f + coin * 0.5f, _rewardCoin->anchoredPosition().y});
  textRect->SetAnchoredPosition({-total * 0.5f + coin + _rewardGap, textRect->anchoredPosition().y});
}

void ResultScreen::OnReward(int reward) {
  if (_rewardText) {
    _rewardBuffer.assign(1, '+');
    Utility::NumberText digits;  // rewards rise with the level
    _rewardBuffer += digits.Of(reward);
    _rewardText->SetText(_rewardBuffer);
    // Must follow SetText, since the layout measures the text's preferred width.
    CentreReward();
  }
  if (!_softCurrencyText) return;
  // The profile is paid after this signal: the balance still reads the old value.
  const int balance = Profile::PlayerProfile::SoftCurrency();
  // Shows the old balance until the count begins: with 100 held and a reward of 30 it rolls from
  // 100 to 130, starting half a second after the opening delay has run.
  _softCurrencyText->Display(balance);
  _softCurrencyText->Animate(balance, balance + reward, _openingDelay + 0.5f);
}

}  // namespace UI::Screens
