#include "ui/screens/InGameScreen.h"

#include "framework/signals/Hub.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "ui/PopupObject.h"
#include "ui/screens/PauseWindow.h"
#include "ui/screens/ScreenTransition.h"

namespace UI::Screens {

using Data::Hub;

void InGameScreen::Awake() {
  Platform::GameObject& go = gameObject();
  if (_pauseBtn) _pauseBtn->onClick.Subscribe([this](const Platform::Unit&) { OnPause(); }).AddTo(go);
  Hub::GameStarted.Subscribe([this] { Toggle(true); }).AddTo(go);
  Hub::RequestLobbyTransition.Subscribe([this] { Toggle(false); }).AddTo(go);
  Hub::CurrentPlayerConsumedDasher
      .Subscribe([this] {
        if (_killPopup) _killPopup->Popup();
      })
      .AddTo(go);
  Hub::CurrentPlayerConsumed
      .Subscribe([this] {
        if (_playerKilledPopup) _playerKilledPopup->Popup();
      })
      .AddTo(go);
}

void InGameScreen::Toggle(bool value) { ToggleRoot(_root, value); }

bool InGameScreen::visible() const { return _root && _root->activeSelf(); }

void InGameScreen::OnPause() {
  // Leaving from the pause window, not from one tap on the overlay: a mistaken
  // press must not throw the match away. A match already won or lost has
  // nothing to lose, and the window never opens over it.
  if (_pauseWindow && _pauseWindow->matchRunning()) {
    _pauseWindow->Toggle(true);
    return;
  }
  Hub::RequestLobbyTransition.Fire();
  Toggle(false);
}

}  // namespace UI::Screens
