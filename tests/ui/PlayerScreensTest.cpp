// What a player runs into on the screens: keys during the splash, fast
// typing in the name field, the theme's label outline, and the pause window
// that a lost focus opens over a running match but never over an ended one.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "framework/signals/Hub.h"
#include "looks/ThemeAssets.h"
#include "looks/ThemeList.h"
#include "platform/app/Input.h"
#include "platform/core/Time.h"
#include "platform/ui/FontMaterial.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/PlayerProfile.h"
#include "ui/FirstMatchHint.h"
#include "ui/SplashScreenBlocker.h"
#include "ui/screens/InGameScreen.h"
#include "ui/screens/LobbyScreen.h"
#include "ui/screens/PauseWindow.h"

namespace {

using Data::Hub;
using Platform::Input;
using Platform::Key;
using Profile::PlayerProfile;

// Only queues the events and runs no frame, so the whole burst reaches the game in the next frame
// the caller runs. With times = 4, four downs and four ups wait together; without a Frames call
// after it nothing has been handled yet.
void PressInOneFrame(Key key, int times = 1) {
  for (int i = 0; i < times; ++i) {
    Input::InjectKeyDown(key);
    Input::InjectKeyUp(key);
  }
}

class SplashKeysTest : public TestSupport::ScreensFixture {
 protected:
  // Passing true keeps the splash, which the fixture would otherwise skip.
  SplashKeysTest() : ScreensFixture(true) {}
};

TEST_F(SplashKeysTest, EnterDuringTheSplashStartsNothingAndWorksOnceItHasGone) {
  int started = 0;
  Hub::GameStarted.Subscribe([&] { ++started; }).AddTo(*ui);
  // The reference is taken while the splash is up and read again after it has gone, so the test
  // counts on the object being switched off and not destroyed.
  Platform::GameObject& splash = scene().FindObjectOfType<UI::SplashScreenBlocker>()->gameObject();
  for (float at : {0.3f, 0.9f}) {
    // Seconds takes a duration while `at` is a moment on the unscaled clock, so the time already
    // spent is taken off. With the clock at 0.35 s after the first pass, the second waits 0.55 s
    // and still lands on 0.9 s.
    Seconds(at - Platform::Time::unscaledTime());
    ASSERT_TRUE(splash.activeSelf());
    PressInOneFrame(Key::Enter);
    Frames(2);
    EXPECT_EQ(started, 0) << "Enter at " << at << " s pressed Play behind the splash";
    EXPECT_TRUE(lobby->visible());
  }
  // 0.9 s, two frames and this half second come to a little over 1.4 s, by when the splash has to
  // be off.
  Seconds(0.5f);
  ASSERT_FALSE(splash.activeSelf());
  PressInOneFrame(Key::Enter);
  Frames(2);
  // Exactly one: the two presses made behind the splash must be dropped, not kept and delivered
  // once it has gone.
  EXPECT_EQ(started, 1);
}

class NameFieldTest : public TestSupport::ScreensFixture {};

TEST_F(NameFieldTest, KeysPressedFasterThanTheFrameRateAllEdit) {
  Platform::InputField& field = *lobby->_playerNameInput;
  struct Press {
    Key key;
    int times;
  };
  // The entries run in order on the text "Abcdef", and `left` is what must remain of it.
  struct Case {
    std::vector<Press> frames;  // one frame each; a press is a down and an up
    const char* left;
  };
  // Four Backspaces take f, e, d and c. Three Lefts put the caret between c and d, so the one
  // Backspace takes c. Home and two Deletes take A and b from the front.
  const Case cases[] = {
      {{{Key::Backspace, 4}}, "Ab"},
      {{{Key::Backspace, 9}}, ""},  // more than there is: the field empties, no more
      {{{Key::Left, 3}, {Key::Backspace, 1}}, "Abdef"},
      {{{Key::Home, 1}, {Key::Delete, 2}}, "cdef"},
  };
  for (const Case& c : cases) {
    Tap(field);
    ASSERT_TRUE(field.isFocused());
    // The expected texts need the caret behind the last letter after this call, since Backspace
    // eats from there and Left counts from there.
    field.SetText("Abcdef");
    for (const Press& p : c.frames) {
      // A whole entry falls into one frame, and the next entry waits for the next frame, so the
      // caret has finished moving before the key that deletes arrives.
      PressInOneFrame(p.key, p.times);
      Frames(1);
    }
    EXPECT_EQ(field.text(), c.left) << "after " << c.frames.back().times << " presses of the last key";
    // Escape gets a frame of its own, so it is dealt with before the next case taps the field and
    // sets its text.
    PressInOneFrame(Key::Escape);
    Frames(1);
  }
}

class ThemeOutlineTest : public TestSupport::ScreensFixture {};

TEST_F(ThemeOutlineTest, TheLobbyLevelLabelTakesTheThemesOutlineAndColour) {
  auto parsed = Data::ThemeAssets::Parse(R"({"themes": [
      {"id": "meadow", "sky": {"top": [0.1, 0.2, 0.9], "horizon": [0.8, 0.8, 0.9], "bottom": [0.5, 0.5, 0.5]},
       "ground": {"base": [0.3, 0.6, 0.3], "pattern": [0.2, 0.5, 0.2], "patternScale": 2},
       "levelTextColor": [1, 1, 1, 1], "levelTextOutline": [0.16, 0.38, 0.14, 1]},
      {"id": "sand", "sky": {"top": [0.1, 0.2, 0.9], "horizon": [0.8, 0.8, 0.9], "bottom": [0.5, 0.5, 0.5]},
       "ground": {"base": [0.3, 0.6, 0.3], "pattern": [0.2, 0.5, 0.2], "patternScale": 2},
       "levelTextColor": [0.45, 0.25, 0.1, 1], "levelTextOutline": [1.0, 0.93, 0.78, 1]}]})",
                                         "themes.json");
  // The lobby gets a raw pointer and `parsed` keeps the ownership, so the list must stay alive
  // while the themes are switched below.
  lobby->_themeList = parsed.get();
  struct Case {
    const char* id;
    float colourR, outlineR, outlineG, outlineB;
  };
  // The two themes differ in each value compared here, so a colour or outline left over from the
  // theme before fails the second pass.
  for (const Case c : {Case{"sand", 0.45f, 1.f, 0.93f, 0.78f}, Case{"meadow", 1.f, 0.16f, 0.38f, 0.14f}}) {
    // No frame runs between this call and the checks: the label has to change during the call
    // itself.
    PlayerProfile::SetCurrentThemeId(c.id);
    const Platform::Text& label = *lobby->_levelText;
    EXPECT_FLOAT_EQ(label.color().r, c.colourR) << c.id;
    // The outline belongs to the label's font material and not to the label, so text colour and
    // outline are read from two places.
    const Platform::FontMaterial* outline = label.fontSharedMaterial();
    ASSERT_NE(outline, nullptr) << c.id;
    EXPECT_FLOAT_EQ(outline->outlineColor.r, c.outlineR) << c.id;
    EXPECT_FLOAT_EQ(outline->outlineColor.g, c.outlineG) << c.id;
    EXPECT_FLOAT_EQ(outline->outlineColor.b, c.outlineB) << c.id;
    // The right colour at width 0 would pass the checks above and still show nothing.
    EXPECT_GT(outline->outlineWidth, 0.f) << c.id << ": an outline that draws";
  }
}

class PauseOnFocusTest : public TestSupport::ScreensFixture {
 protected:
  void Escape() {
    PressInOneFrame(Key::Escape);
    Frames(1);
  }
};

TEST_F(PauseOnFocusTest, LosingTheWindowPausesARunningMatchWhichStaysPausedOnReturn) {
  struct Case {
    const char* what;
    // A member pointer lets one loop drive both notifications. `value` is the one that means going
    // away, false for focus and true for pause, so !value means coming back.
    void (Platform::Engine::*notify)(bool);
    bool value;
  };
  const Case cases[] = {
      {"focus lost", &Platform::Engine::NotifyFocus, false},
      {"minimised or page hidden", &Platform::Engine::NotifyPause, true},
  };
  // Without a match the same notification must do nothing. Focus is then given back so that the
  // loop starts from a window in use.
  engine->NotifyFocus(false);
  EXPECT_FALSE(pause->visible()) << "the lobby has no match to pause";
  engine->NotifyFocus(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tap(*lobby->_loadLevelBtn);  // a new match each time, after a return to the lobby
    ASSERT_TRUE(inGame->visible());
    (engine.get()->*c.notify)(c.value);
    EXPECT_TRUE(pause->visible());
    // Checked without running a frame: the window opens and time stops inside the notification.
    EXPECT_EQ(Platform::Time::timeScale(), 0.f);
    (engine.get()->*c.notify)(!c.value);
    // A resume that came a frame or two after the return would show up here.
    Frames(3);
    EXPECT_TRUE(pause->visible()) << "coming back keeps the match paused";
    EXPECT_EQ(Platform::Time::timeScale(), 0.f);
    // The tap is handled although the time scale is 0, so the buttons must not depend on game
    // time.
    Tap(*pause->_continueBtn);
    EXPECT_FALSE(pause->visible());
    EXPECT_EQ(Platform::Time::timeScale(), 1.f);
    // The next case taps the lobby's play button, so the lobby has to be showing again.
    Hub::RequestLobbyTransition.Fire();
  }
}

TEST_F(PauseOnFocusTest, ThePauseWindowNeverOpensOverALostOrWonMatch) {
  struct Case {
    const char* what;
    // The lambdas capture nothing, which is what lets them convert to a plain function pointer.
    void (*end)();
  };
  const Case cases[] = {
      {"eaten, a second before game over", [] { Hub::CurrentPlayerConsumed.Fire(); }},
      {"game over", [] { Hub::GameOver.Fire({}); }},
      {"won",
       [] {
         Hub::LevelWin.Fire({0, 100});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tap(*lobby->_loadLevelBtn);
    c.end();
    // Both ways of losing the window are tried in one go, then undone in reverse order before the
    // key and the button get their turn.
    engine->NotifyFocus(false);
    engine->NotifyPause(true);
    EXPECT_FALSE(pause->visible());
    engine->NotifyPause(false);
    engine->NotifyFocus(true);
    Escape();
    EXPECT_FALSE(pause->visible());
    EXPECT_EQ(Platform::Time::timeScale(), 1.f);
    int lobbyRequests = 0;
    // The counter is a local of this pass, so the subscription is disposed at the end of the pass;
    // a later firing would otherwise write to a variable that is gone.
    auto sub = Hub::RequestLobbyTransition.Subscribe([&] { ++lobbyRequests; });
    Tap(*inGame->_pauseBtn);
    EXPECT_FALSE(pause->visible());
    EXPECT_EQ(lobbyRequests, 1) << "the pause button leaves an ended match at once";
    EXPECT_TRUE(lobby->visible());
    sub.Dispose();
  }
  // A new match after all that pauses again.
  Tap(*lobby->_loadLevelBtn);
  // The last pass ended in a win, and that ended state must be cleared by the new start or this
  // loss of focus would be ignored.
  engine->NotifyFocus(false);
  EXPECT_TRUE(pause->visible());
}

}  // namespace

namespace {

class FirstMatchHintTest : public TestSupport::ScreensFixture {
 protected:
  UI::FirstMatchHint& Hint() { return *scene().FindObjectOfType<UI::FirstMatchHint>(); }
  // What the level logic does with every start.
  void Play() {
    Tap(*lobby->_loadLevelBtn);
    // Raised after the start, so at the moment of the start a new profile still reads 0, the count
    // that brings the hint.
    PlayerProfile::SetTotalSessionsPlayed(PlayerProfile::TotalSessionsPlayed() + 1);
  }
};

TEST_F(FirstMatchHintTest, ANewProfilesFirstMatchShowsAMovingFingerUntilTheFirstDrag) {
  ASSERT_EQ(PlayerProfile::TotalSessionsPlayed(), 0);
  EXPECT_FALSE(Hint().showing()) << "not over the lobby";
  Play();
  ASSERT_TRUE(Hint().showing());
  const Platform::Text* text = Hint()._root->GetComponentInChildren<Platform::Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "Drag to move");
  Platform::RectTransform& finger = *Hint()._finger;
  // Both begin far outside the screen on the wrong side, so the first sample replaces them.
  float left = 1e9f, right = -1e9f;
  for (int i = 0; i < 12; ++i) {
    // Twelve samples spread over one period: with a period of 1.2 s, one each 0.1 s, so both ends
    // of the slide are caught closely.
    Seconds(Hint()._period / 12.f);
    left = std::min(left, finger.anchoredPosition().x);
    right = std::max(right, finger.anchoredPosition().x);
  }
  EXPECT_GT(right - left, Hint()._sweep) << "the finger slides to and fro";

  // A tap that does not move, and a move short of a drag, leave it.
  const Platform::Vector2 at(200.f, 300.f);
  Hub::TapDown.Fire(at);
  // One unit short of the drag distance, so this move must not count.
  Hub::TapHeld.Fire(at + Platform::Vector2(Hint()._dragDistance - 1.f, 0.f));
  Hub::TapUp.Fire(at);
  EXPECT_TRUE(Hint().showing());
  Hub::TapHeld.Fire(at + Platform::Vector2(0.f, 100.f));  // no finger down: no drag
  EXPECT_TRUE(Hint().showing());
  Hub::TapDown.Fire(at);
  // Exactly the drag distance already counts, and upwards as well as sideways.
  Hub::TapHeld.Fire(at + Platform::Vector2(0.f, Hint()._dragDistance));
  EXPECT_FALSE(Hint().showing()) << "the first drag puts it away";

  // Never again, after a lost match or a return to the lobby.
  Hub::RequestLobbyTransition.Fire();
  Play();
  EXPECT_FALSE(Hint().showing());
}

TEST_F(FirstMatchHintTest, AMatchEndedWithoutADragTakesTheHintAlongForGood) {
  struct Case {
    const char* what;
    void (*end)();
  };
  const Case cases[] = {
      {"eaten", [] { Hub::CurrentPlayerConsumed.Fire(); }},
      {"won",
       [] {
         Hub::LevelWin.Fire({0, 100});
       }},
      {"left", [] { Hub::RequestLobbyTransition.Fire(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The hint goes by the profile's count, so setting it to 0 makes the profile new again for
    // each case.
    PlayerProfile::SetTotalSessionsPlayed(0);  // as new
    Hub::RequestLobbyTransition.Fire();
    Play();
    ASSERT_TRUE(Hint().showing());
    c.end();
    EXPECT_FALSE(Hint().showing());
    // Fired by hand instead of through Play, so the count stays at the 1 that Play left, and that
    // alone must keep the hint away.
    Hub::GameStarted.Fire();  // a retry starts at once, without the lobby
    EXPECT_FALSE(Hint().showing()) << "the profile has started a match";
    Hub::RequestLobbyTransition.Fire();
    Play();
    EXPECT_FALSE(Hint().showing());
  }
  PlayerProfile::SetTotalSessionsPlayed(3);  // a profile from before the hint existed
  Hub::RequestLobbyTransition.Fire();
  Play();
  EXPECT_FALSE(Hint().showing());
}

}  // namespace
