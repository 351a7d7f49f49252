#include "ui/screens/BattleScreen.h"

#include "framework/signals/Hub.h"
#include "platform/core/GameObject.h"
#include "ui/screens/ScreenTransition.h"

namespace UI::Screens {

using Data::Hub;

void BattleScreen::Awake() {
  Platform::GameObject& go = gameObject();
  Hub::BattleStarted
      .Subscribe([this] {
        Toggle(true);
        if (_prepeareToBattleUI) _prepeareToBattleUI->SetActive(true);
        if (_battleUI) _battleUI->SetActive(false);
      })
      .AddTo(go);
  Hub::LevelWin.Subscribe([this](const Data::Gameplay::WinLevelData&) { Toggle(false); }).AddTo(go);
  Hub::GameOver.Subscribe([this](const Data::Gameplay::GameOverData&) { Toggle(false); }).AddTo(go);
  Hub::RequestLobbyTransition.Subscribe([this] { Toggle(false); }).AddTo(go);
}

void BattleScreen::Toggle(bool active) { ToggleRoot(_root, active); }

bool BattleScreen::visible() const { return _root && _root->activeSelf(); }

}  // namespace UI::Screens
