#pragma once
#include <memory>
#include <string>

#include "looks/ThemeList.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace UI::Screens {
class LobbyScreen;
class InGameScreen;
class PauseWindow;
class WinScreen;
class FailScreen;
class BattleScreen;
}  // namespace UI::Screens

namespace TestSupport {

// The game's screens as the scene builds them, on a headless engine, with a
// helper that taps a button the way a finger does (a press and a release
// over it, through the event system). The splash is skipped unless a test
// keeps it.
class ScreensFixture : public EngineFixture {
 protected:
  explicit ScreensFixture(bool keepSplash = false);

  // Press in one frame, release in the next; the click lands in that frame.
  void Tap(const Platform::Component& widget);
  void TapAt(const Platform::Vector2& screenPoint);

  std::unique_ptr<Data::ThemeList> themes;
  Platform::GameObject* ui = nullptr;
  UI::Screens::LobbyScreen* lobby = nullptr;
  UI::Screens::InGameScreen* inGame = nullptr;
  UI::Screens::PauseWindow* pause = nullptr;
  UI::Screens::WinScreen* win = nullptr;
  UI::Screens::FailScreen* fail = nullptr;
  UI::Screens::BattleScreen* battle = nullptr;
};

}  // namespace TestSupport
