/*
 * Puts the game's screens on a headless engine and taps them through injected pointer events. The
 * constructor makes a theme list, registers a template that builds the screens from it,
 * instantiates that, and then looks up each screen by type for the tests to use. A tap on a widget
 * becomes a tap at the middle of its rectangle.
 */
#include "ScreensFixture.h"

#include "content/ScreenTemplates.h"
#include "looks/ThemeData.h"
#include "platform/app/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateLibrary.h"
#include "ui/SplashScreenBlocker.h"
#include "ui/screens/BattleScreen.h"
#include "ui/screens/InGameScreen.h"
#include "ui/screens/LobbyScreen.h"
#include "ui/screens/PauseWindow.h"
#include "ui/screens/WinScreen.h"

namespace TestSupport {

ScreensFixture::ScreensFixture(bool keepSplash) {
  themes = std::make_unique<Data::ThemeList>();
  auto theme = std::make_unique<Data::ThemeData>("meadow");
  theme->SetLevelTextColor(Platform::Color(0.9f, 0.3f, 0.1f, 1.f));
  themes->Add(std::move(theme));
  // The registered builder keeps this plain pointer, so the theme list has to be alive whenever
  // the template is built.
  const Data::ThemeList* list = themes.get();
  Platform::TemplateLibrary::Register("TestScreens",
                                      [list](Platform::GameObject& root) { Content::BuildScreens(root, list); });
  ui = &scene().Instantiate(Platform::TemplateLibrary::Get("TestScreens"));
  lobby = scene().FindObjectOfType<UI::Screens::LobbyScreen>();
  inGame = scene().FindObjectOfType<UI::Screens::InGameScreen>();
  pause = scene().FindObjectOfType<UI::Screens::PauseWindow>();
  win = scene().FindObjectOfType<UI::Screens::WinScreen>();
  fail = scene().FindObjectOfType<UI::Screens::FailScreen>();
  battle = scene().FindObjectOfType<UI::Screens::BattleScreen>();
  // Left on, the splash would lie over the lobby and swallow the first taps.
  if (!keepSplash)
    if (auto* splash = scene().FindObjectOfType<UI::SplashScreenBlocker>()) splash->gameObject().SetActive(false);
  Frames(1);  // one layout pass
}

// Both events carry the same pointer id, which makes them one finger. A tap uses up two frames,
// which tests with exact timing have to count.
void ScreensFixture::TapAt(const Platform::Vector2& p) {
  Platform::Input::InjectPointerDown(3, p);
  Frames(1);
  Platform::Input::InjectPointerUp(3, p);
  Frames(1);
}

void ScreensFixture::Tap(const Platform::Component& widget) {
  // The widget's object must have a RectTransform. The rectangle is read at the time of the tap,
  // so it needs a layout pass before it.
  TapAt(widget.GetComponent<Platform::RectTransform>()->WorldRect().center());
}

}  // namespace TestSupport
