#include "ui/screens/WinScreen.h"

#include "framework/signals/Hub.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/texts/CounterTexts.h"

namespace UI::Screens {

using Data::Hub;

void WinScreen::Awake() {
  ResultScreen::Awake();
  Hub::LevelWin
      .Subscribe([this](const Data::Gameplay::WinLevelData& data) {
        Texts::ShowPrefixed(_levelText, _levelBuffer, Texts::LevelText::_displayPrefix, data.VisualLevelIndex + 1);
        OpenWithDelay();
      })
      .AddTo(gameObject());
}

void FailScreen::Awake() {
  ResultScreen::Awake();
  Hub::GameOver
      .Subscribe([this](const Data::Gameplay::GameOverData& data) {
        if (_reasonText)
          _reasonText->SetText(data.Reason == Data::Matchmaking::GameOverReason::DuelLost ? "You lost the duel."
                                                                                          : "Someone bigger got you.");
        OpenWithDelay();
      })
      .AddTo(gameObject());
  if (_restartBtn)
    _restartBtn->onClick
        .Subscribe([this](const Platform::Unit&) {
          Hub::RestartLevel.Fire();
          Toggle(false);
        })
        .AddTo(gameObject());
}

}  // namespace UI::Screens
