/*
 * Adds the win and fail wording to the shared result screen. Each class runs the base Awake, then
 * subscribes to its own end signal, writes its texts at once while still hidden, and calls
 * OpenWithDelay. The duel clock, if there is one, tells a decision on time from an ordinary one.
 */
#include "ui/screens/WinScreen.h"

#include "framework/signals/Hub.h"
#include "match/DuelClock.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/texts/CounterTexts.h"

namespace UI::Screens {

using Data::Hub;

void WinScreen::Awake() {
  // Needed for the shared subscriptions and the opening wait, which stays at zero until the base
  // Awake builds it.
  ResultScreen::Awake();
  Hub::LevelWin
      .Subscribe([this](const Data::Gameplay::WinLevelData& data) {
        // The index counts from zero: index 0 shows "Level 1".
        Texts::ShowPrefixed(_levelText, _levelBuffer, Texts::LevelText::_displayPrefix, data.VisualLevelIndex + 1);
        if (_cheerText)
          _cheerText->SetText(_duelClock && _duelClock->DecidedByTime() ? "Time! You outweighed your rival."
                                                                        : "You ate them all!");
        OpenWithDelay();
      })
      .AddTo(gameObject());
}

void FailScreen::Awake() {
  ResultScreen::Awake();
  Hub::GameOver
      .Subscribe([this](const Data::Gameplay::GameOverData& data) {
        if (_reasonText) {
          // The clock is consulted only for a lost duel; any other reason gets the "bigger" text.
          const bool duel = data.Reason == Data::Matchmaking::GameOverReason::DuelLost;
          _reasonText->SetText(!duel                                       ? "Someone bigger got you."
                               : _duelClock && _duelClock->DecidedByTime() ? "Time! Your rival outweighed you."
                                                                           : "You lost the duel.");
        }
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
