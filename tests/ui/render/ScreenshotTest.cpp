// Every screen of the game in a hidden window, in portrait (135x240) and in
// landscape (240x135): the pictures are kept in build/debug/artifacts/ for
// a look, and a few pixels are checked where each screen puts its colours.
// The UI scales by the window's shorter side, so a small window of a shape
// holds the same layout as a big one, at a sixteenth of the pixels to draw.
// A warm match drawn with its overlay allocates nothing per frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/AppScene.h"
#include "app/Autopilot.h"
#include "content/GameScene.h"
#include "framework/signals/Hub.h"
#include "platform/app/Application.h"
#include "platform/app/Input.h"
#include "platform/app/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/AllocationCounter.h"
#include "support/WindowFixture.h"
#include "ui/screens/BattleScreen.h"
#include "ui/screens/InGameScreen.h"
#include "ui/screens/LobbyScreen.h"
#include "ui/screens/PauseWindow.h"
#include "ui/screens/WinScreen.h"

namespace {

using TestSupport::Rgb;

struct Size {
  int width, height;
  const char* name;
};

// The game's screens in a window of a given size; the test presses the buttons.
class ScreensWindowBase : public TestSupport::WindowFixture {
 protected:
  virtual Size WindowSize() const = 0;
  void ConfigureWindow(Platform::SdlHostOptions& options) override {
    options.width = WindowSize().width;
    options.height = WindowSize().height;
  }
  void SetUp() override {
    PrepareGame("screens-window-data", 11);
    WindowFixture::SetUp();
  }
  void BuildFirstScene(Platform::Scene& scene) override {
    app = App::BuildAppScene(scene, true);
    // It steers; the test presses the buttons.
    app.autopilot->screens.screenDwell = 1e9f;
  }
  template <class T>
  T& Find() {
    return *engine->scene().FindObjectOfType<T>();
  }
  void Run(float seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60.f); i < n; ++i) host->RunFrame(1.f / 60.f);
  }
  void Tap(const Platform::Button& button) {
    const Platform::Vector2 p = button.GetComponent<Platform::RectTransform>()->WorldRect().center();
    Platform::Input::InjectPointerDown(5, p);
    host->RunFrame(1.f / 60.f);
    Platform::Input::InjectPointerUp(5, p);
    host->RunFrame(1.f / 60.f);
  }
  // Saves the next frame as screens_<what>_<size>.png and checks it was written.
  void Shot(const char* what) {
    ASSERT_NO_FATAL_FAILURE(CaptureArtifact(std::string("screens_") + what + "_" + WindowSize().name + ".png"));
  }
  // The captured pixel of a widget's face: near its left end, below its
  // shine, clear of its label.
  Rgb PixelOf(const Platform::Component& widget) const {
    const Platform::Rect r = widget.GetComponent<Platform::RectTransform>()->WorldRect();
    return Pixel(static_cast<int>(r.x + r.width * 0.1f), static_cast<int>(r.y + r.height * 0.3f));
  }

  App::AppScene app;
};

class ScreensWindow : public ScreensWindowBase, public ::testing::WithParamInterface<Size> {
 protected:
  Size WindowSize() const override { return GetParam(); }
};

// One window shape is enough for the allocations: the portrait one.
class WarmScreensWindow : public ScreensWindowBase {
 protected:
  Size WindowSize() const override { return {135, 240, "135x240"}; }
};

bool Greenish(Rgb c) { return c.g > c.r + 60 && c.g > c.b + 40; }
bool Orangeish(Rgb c) { return c.r > 200 && c.g > 100 && c.b < 90; }
bool Blueish(Rgb c) { return c.b > c.r + 80 && c.b > 150; }

// Both shapes: the landscape one is where the lobby's two columns, the
// shrunk cards and the moved pop-ups are drawn and checked, which the
// portrait one never lays out.
TEST_P(ScreensWindow, EveryScreenIsDrawnWhereItsLayoutPutsIt) {
  auto& lobby = Find<UI::Screens::LobbyScreen>();
  auto& inGame = Find<UI::Screens::InGameScreen>();
  auto& pause = Find<UI::Screens::PauseWindow>();
  auto& win = Find<UI::Screens::WinScreen>();
  auto& fail = Find<UI::Screens::FailScreen>();
  auto& battle = Find<UI::Screens::BattleScreen>();

  Run(0.3f);
  Shot("splash");
  EXPECT_TRUE(Blueish(Pixel(Platform::Screen::width() / 2, Platform::Screen::height() / 4)));

  Run(1.5f);
  ASSERT_TRUE(lobby.visible());
  Shot("lobby");
  EXPECT_TRUE(Greenish(PixelOf(*lobby._loadLevelBtn))) << "the play button";
  // Upright the lobby is one column down the middle; on its side the titles
  // take the left half and the controls the right.
  const float middle = static_cast<float>(Platform::Screen::width()) * 0.5f;
  const Platform::Rect play = lobby._loadLevelBtn->GetComponent<Platform::RectTransform>()->WorldRect();
  const Platform::Rect level = lobby._levelText->GetComponent<Platform::RectTransform>()->WorldRect();
  if (GetParam().width > GetParam().height) {
    EXPECT_GT(play.x, middle) << "the play button in the right half";
    EXPECT_LT(level.x + level.width, middle) << "the level in the left half";
  } else {
    EXPECT_NEAR(play.center().x, middle, 1.f) << "the play button in the middle";
    EXPECT_NEAR(level.center().x, middle, 1.f) << "the level in the middle";
  }

  Tap(*lobby._loadLevelBtn);
  ASSERT_TRUE(inGame.visible());
  Run(1.f);
  Shot("ingame");
  EXPECT_FALSE(lobby.visible());

  Tap(*inGame._pauseBtn);
  ASSERT_TRUE(pause.visible());
  Run(0.4f);  // its pop-in runs on unscaled time
  Shot("pause");
  EXPECT_TRUE(Greenish(PixelOf(*pause._continueBtn))) << "the continue button";
  Tap(*pause._continueBtn);
  ASSERT_FALSE(pause.visible());

  Data::Hub::BattleStarted.Fire();
  Run(0.5f);
  Shot("battle");
  EXPECT_TRUE(battle.visible());

  // The results as the level logic would send them; the balance counts up.
  Data::Hub::LevelWin.Fire({0, 100});
  Data::Hub::PlayerRewardCalculated.Fire(37);
  Run(3.3f);
  ASSERT_TRUE(win.visible());
  Shot("win");
  EXPECT_TRUE(Greenish(PixelOf(*win._lobbyBtn))) << "the continue button";
  Tap(*win._lobbyBtn);
  ASSERT_TRUE(lobby.visible());

  Run(1.f);
  Tap(*lobby._loadLevelBtn);
  Run(1.f);
  Data::Hub::GameOver.Fire({});
  Data::Hub::PlayerRewardCalculated.Fire(12);
  Run(2.f);
  ASSERT_TRUE(fail.visible());
  Shot("fail");
  EXPECT_TRUE(Orangeish(PixelOf(*fail._restartBtn))) << "the retry button";
}

TEST_F(WarmScreensWindow, AWarmMatchDrawnWithItsScreensAllocatesNothing) {
  Run(2.f);
  Tap(*Find<UI::Screens::LobbyScreen>()._loadLevelBtn);
  ASSERT_TRUE(Find<UI::Screens::InGameScreen>().visible());
  Run(7.f);
  std::size_t allocations = 0;
  {
    TestSupport::AllocationCounter counter;
    Run(4.f);
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreensWindow, ::testing::Values(Size{135, 240, "135x240"}, Size{240, 135, "240x135"}),
                         [](const ::testing::TestParamInfo<Size>& p) {
                           return std::string(p.param.width < p.param.height ? "Portrait" : "Landscape");
                         });

}  // namespace
