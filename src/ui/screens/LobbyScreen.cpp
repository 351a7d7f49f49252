/*
 * Connects the lobby's controls to the player profile and the match signals. Awake subscribes the
 * handlers and then draws the theme and the purchase button once, since no signal has come yet.
 * Each handler writes the profile first and redraws from it, so the profile remains the one source
 * of the switches, the name and the bigger-start flag. ReviseStartBiggerButton is the common
 * redraw of the purchase button, run on balance changes and whenever the screen is toggled.
 */
#include "ui/screens/LobbyScreen.h"

#include "framework/signals/Hub.h"
#include "looks/ThemeData.h"
#include "looks/ThemeList.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "profile/PlayerProfile.h"
#include "ui/buttons/StateButton.h"
#include "ui/screens/ScreenTransition.h"

namespace UI::Screens {

using Data::Hub;
using Profile::PlayerProfile;

namespace {
// An empty string counts as blank. Only ASCII white space is tested, so any byte of a multi-byte
// character makes the name non-blank.
bool IsBlank(const std::string& s) {
  for (unsigned char c : s)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') return false;
  return true;
}
}  // namespace

void LobbyScreen::Awake() {
  Platform::GameObject& go = gameObject();
  if (_vibroBtn) {
    _vibroBtn->OnClick().Subscribe([this](const Platform::Unit&) { OnVibration(); }).AddTo(go);
    // The profile stores "disabled" while the button shows "on", hence the negation here and in
    // the handlers.
    _vibroBtn->SetState(!PlayerProfile::VibrationDisabled());
  }
  if (_soundBtn) {
    _soundBtn->OnClick().Subscribe([this](const Platform::Unit&) { OnSound(); }).AddTo(go);
    _soundBtn->SetState(!PlayerProfile::SoundDisabled());
  }
  if (_loadLevelBtn) _loadLevelBtn->onClick.Subscribe([this](const Platform::Unit&) { OnPlay(); }).AddTo(go);
  if (_playerNameInput) {
    _playerNameInput->onEndEdit.Subscribe([this](const std::string& t) { OnNameEdited(t); }).AddTo(go);
    // Leaving the field is handled like finishing the edit; if both events come for one edit, the
    // same name is just stored again.
    _playerNameInput->onDeselect.Subscribe([this](const std::string& t) { OnNameEdited(t); }).AddTo(go);
  }
  if (_startBiggerBtn)
    _startBiggerBtn->OnClick().Subscribe([this](const Platform::Unit&) { OnStartBigger(); }).AddTo(go);
  Hub::RequestLobbyTransition.Subscribe([this] { Toggle(true); }).AddTo(go);
  Hub::SoftCurrencyChanged.Subscribe([this](int) { ReviseStartBiggerButton(); }).AddTo(go);
  Hub::ThemeChanged.Subscribe([this](const std::string& id) { ApplyTheme(id); }).AddTo(go);
  ApplyTheme(PlayerProfile::CurrentThemeId());
  ReviseStartBiggerButton();
}

void LobbyScreen::OnEnable() {
  // Reloads the stored name at each enable, without notifying the field's listeners of an edit.
  if (_playerNameInput) _playerNameInput->SetTextWithoutNotify(PlayerProfile::Name());
}

void LobbyScreen::Toggle(bool value) {
  ToggleRoot(_root, value);
  ReviseStartBiggerButton();
}

bool LobbyScreen::visible() const { return _root && _root->activeSelf(); }

void LobbyScreen::OnPlay() {
  // Fired while the bigger-start flag is still set, so handlers run by this call can read it.
  // Clearing it first would lose the purchase; clearing it afterwards limits it to one match.
  Hub::GameStarted.Fire();
  PlayerProfile::SetShouldStartBigger(false);
  // Comes after the flag is cleared, because Toggle also redraws the purchase button: with 150
  // coins left and a cost of 100 it is on again.
  Toggle(false);
}

void LobbyScreen::OnVibration() {
  PlayerProfile::SetVibrationDisabled(!PlayerProfile::VibrationDisabled());
  if (_vibroBtn) _vibroBtn->SetState(!PlayerProfile::VibrationDisabled());
}

void LobbyScreen::OnSound() {
  PlayerProfile::SetSoundDisabled(!PlayerProfile::SoundDisabled());
  if (_soundBtn) _soundBtn->SetState(!PlayerProfile::SoundDisabled());
}

void LobbyScreen::OnStartBigger() {
  // The button is pressable only while on; a stray call must not buy twice.
  if (PlayerProfile::ShouldStartBigger() || PlayerProfile::SoftCurrency() < _startBiggerCost) return;
  // With 250 coins and a cost of 100, 150 remain. The flag is not set yet, so a redraw at this
  // point would find the button affordable; it is therefore switched off explicitly below.
  PlayerProfile::SetSoftCurrency(PlayerProfile::SoftCurrency() - _startBiggerCost);
  PlayerProfile::SetShouldStartBigger(true);
  Hub::StartBigger.Fire();
  if (_startBiggerBtn) {
    _startBiggerBtn->SetState(false);
    _startBiggerBtn->SetInteractable(false);
  }
  ShowStartBiggerBought();
}

void LobbyScreen::ShowStartBiggerBought() {
  // Without a "bought" object the button's disabled look is left alone and serves both cases.
  if (!_startBiggerBought || !_startBiggerBtn) return;
  const bool bought = PlayerProfile::ShouldStartBigger();
  if (_startBiggerBought->activeSelf() != bought) _startBiggerBought->SetActive(bought);
  // Needs to run after SetState(false), so that the disabled look does not stay visible under the
  // "bought" one.
  if (bought && _startBiggerBtn->_disabledState) _startBiggerBtn->_disabledState->SetActive(false);
}

// A blank entry is not stored; the field goes back to the last stored name.
void LobbyScreen::OnNameEdited(const std::string& text) {
  if (!IsBlank(text))
    PlayerProfile::SetName(text);
  else if (_playerNameInput)
    _playerNameInput->SetTextWithoutNotify(PlayerProfile::Name());
}

void LobbyScreen::ApplyTheme(const std::string& themeId) {
  if (!_themeList || !_levelText) return;
  const Data::ThemeData* theme = _themeList->GetById(themeId);
  // An unknown theme id leaves the label's present colour and font as they are.
  if (!theme) return;
  _levelText->SetColor(theme->LevelTextColor());
  _levelText->SetFontSharedMaterial(&theme->LevelTextFont());
}

void LobbyScreen::ReviseStartBiggerButton() {
  if (!_startBiggerBtn) return;
  // The cost itself is enough: at 100, a balance of 100 turns the button on and 99 does not.
  const bool on = PlayerProfile::SoftCurrency() >= _startBiggerCost && !PlayerProfile::ShouldStartBigger();
  _startBiggerBtn->SetState(on);
  _startBiggerBtn->SetInteractable(on);
  ShowStartBiggerBought();
}

}  // namespace UI::Screens
