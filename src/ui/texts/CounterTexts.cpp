/*
 * Formats counters into labels, refreshed by Hub signals, on enable, or both. The prefixed labels
 * share ShowPrefixed and each keep their own buffer for it.
 */
#include "ui/texts/CounterTexts.h"

#include "framework/signals/Hub.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "profile/PlayerProfile.h"
#include "utility/StringCache.h"

namespace UI::Texts {

using Data::Hub;
using Profile::PlayerProfile;

void ShowPrefixed(Platform::Text* text, std::string& buffer, std::string_view prefix, int value) {
  // Without a label the buffer is left untouched too.
  if (!text) return;
  buffer.assign(prefix);
  buffer += Utility::StringCache::CachedString(value);
  text->SetText(buffer);
}

void LevelText::Awake() {
  Hub::CurrentLevelChanged.Subscribe([this](int level) { Show(level); }).AddTo(gameObject());
}

void LevelText::OnEnable() { Show(PlayerProfile::VisualLevelIndex() + 1); }

void LevelText::Show(int number) { ShowPrefixed(_text, _buffer, _displayPrefix, number); }

void SoftCurrencyText::Awake() {
  Hub::SoftCurrencyChanged.Subscribe([this](int balance) { Show(balance); }).AddTo(gameObject());
  // The signal reports changes only, so the starting balance is read from the profile.
  Show(PlayerProfile::SoftCurrency());
}

void SoftCurrencyText::Show(int balance) {
  if (_text) _text->SetText(Utility::StringCache::CachedString(balance));
}

void KillsText::Awake() {
  Hub::GameStarted
      .Subscribe([this] {
        _kills = 0;
        Show();
      })
      .AddTo(gameObject());
  Hub::CurrentPlayerConsumedDasher
      .Subscribe([this] {
        ++_kills;
        Show();
      })
      .AddTo(gameObject());
  // Shows a zero count before the first match has started.
  _kills = 0;
  Show();
}

void KillsText::Show() { ShowPrefixed(_text, _buffer, _prefix, _kills); }

// There is no subscription here: a record set while the label is showing appears the next time it
// is enabled.
void BestKillsText::OnEnable() { ShowPrefixed(_text, _buffer, _prefix, PlayerProfile::Stats().BestKills); }

}  // namespace UI::Texts
