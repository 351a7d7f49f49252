#include "ui/screens/PauseWindow.h"

#include "framework/signals/Hub.h"
#include "framework/update/UpdateSystemExt.h"
#include "platform/app/Input.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/DebugPanel.h"
#include "ui/screens/ScreenTransition.h"

namespace UI::Screens {

using Data::Hub;

void PauseWindow::Awake() {
  Platform::GameObject& go = gameObject();
  if (_continueBtn) _continueBtn->onClick.Subscribe([this](const Platform::Unit&) { Toggle(false); }).AddTo(go);
  if (_lobbyBtn)
    _lobbyBtn->onClick
        .Subscribe([this](const Platform::Unit&) {
          Hub::RequestLobbyTransition.Fire();
          Toggle(false);
        })
        .AddTo(go);
  Hub::GameStarted.Subscribe([this] { _matchRunning = true; }).AddTo(go);
  Hub::LevelWin.Subscribe([this](const Data::Gameplay::WinLevelData&) { _matchRunning = false; }).AddTo(go);
  Hub::GameOver.Subscribe([this](const Data::Gameplay::GameOverData&) { _matchRunning = false; }).AddTo(go);
  Hub::RequestLobbyTransition.Subscribe([this] { _matchRunning = false; }).AddTo(go);
  // Lost from the moment the player is eaten, a second before the game-over
  // signal: nothing is left to pause over "YOU GOT EATEN".
  Hub::CurrentPlayerConsumed.Subscribe([this] { _matchRunning = false; }).AddTo(go);
}

// A window that loses focus, is minimised or hides its page pauses a running
// match; coming back leaves it paused until the player goes on.
void PauseWindow::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus) PauseMatch();
}

void PauseWindow::OnApplicationPause(bool paused) {
  if (paused) PauseMatch();
}

void PauseWindow::PauseMatch() {
  if (_matchRunning && !visible()) Toggle(true);
}

void PauseWindow::OnEnable() { UpdateSys::UpdateSystemExt::StartUpdate(this); }
void PauseWindow::OnDisable() { UpdateSys::UpdateSystemExt::StopUpdate(this); }

void PauseWindow::Toggle(bool active) {
  ToggleRoot(_root, active);
  // Closing sets the scale to 1 rather than restoring an earlier value, and this happens even when
  // _root is null.
  Platform::Time::SetTimeScale(active ? 0.f : 1.f);
}

bool PauseWindow::visible() const { return _root && _root->activeSelf(); }

void PauseWindow::OnSystemUpdate(float) {
  if (Platform::Input::GetKeyDown(Platform::Key::Escape)) OnBackKey();
}

void PauseWindow::OnBackKey() {
  if (Platform::DebugPanel::IsVisible()) {
    Platform::DebugPanel::SetVisible(false);
    return;
  }
  if (visible())
    Toggle(false);
  else
    PauseMatch();
}

}  // namespace UI::Screens
