// The screens as a player meets them: taps go through the event system,
// time through the headless host (60 frames per second).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "framework/signals/Hub.h"
#include "match/MatchPlayerData.h"
#include "platform/app/AudioListener.h"
#include "platform/app/Input.h"
#include "platform/app/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "profile/PlayerProfile.h"
#include "support/AllocationCounter.h"
#include "ui/KeyboardSteering.h"
#include "ui/PopupObject.h"
#include "ui/SplashScreenBlocker.h"
#include "ui/buttons/StateButton.h"
#include "ui/leaderboards/LeaderboardItem.h"
#include "ui/leaderboards/LeaderboardUI.h"
#include "ui/screens/BattleScreen.h"
#include "ui/screens/InGameScreen.h"
#include "ui/screens/LobbyScreen.h"
#include "ui/screens/PauseWindow.h"
#include "ui/screens/WinScreen.h"
#include "ui/texts/GainCounterText.h"

namespace {

using Data::Hub;
using Profile::PlayerProfile;

class ScreensTest : public TestSupport::ScreensFixture {
 protected:
  // Counts the signal from this call on and returns an index to hand to Fired. The lambda shares
  // the integer with the vector, so it stays valid when the vector grows, and the subscription is
  // tied to `ui`.
  int Count(SignalsFramework::Signal<>& signal) {
    auto counter = std::make_shared<int>(0);
    signal.Subscribe([counter] { ++*counter; }).AddTo(*ui);
    counters.push_back(counter);
    return static_cast<int>(counters.size()) - 1;
  }
  // Takes an index that Count returned; it is not checked.
  int Fired(int counter) const { return *counters[static_cast<std::size_t>(counter)]; }
  // Game seconds from now until `screen` shows, frame by frame (-1: not within `limit`).
  template <class Screen>
  float SecondsUntilShown(const Screen& screen, float limit) {
    const float start = Platform::Time::time();
    while (Platform::Time::time() - start < limit) {
      Frames(1);
      if (screen.visible()) return Platform::Time::time() - start;
    }
    return -1.f;
  }
  std::vector<std::shared_ptr<int>> counters;
};

TEST_F(ScreensTest, StartBiggerIsOnAtExactlyItsPriceAndStaysOffAfterBuyingUntilPlay) {
  // One coin short of the price of 100.
  PlayerProfile::SetSoftCurrency(99);
  UI::Buttons::StateButton& bigger = *lobby->_startBiggerBtn;
  EXPECT_FALSE(bigger.state());
  EXPECT_FALSE(bigger.Interactable());
  const int bought = Count(Hub::StartBigger);
  Tap(*bigger._button);  // off: the tap does nothing
  EXPECT_EQ(Fired(bought), 0);
  EXPECT_EQ(PlayerProfile::SoftCurrency(), 99);

  // Exactly the price turns the button on without a frame in between, and the purchase then leaves
  // 0.
  PlayerProfile::SetSoftCurrency(100);
  EXPECT_TRUE(bigger.state());
  EXPECT_TRUE(bigger.Interactable());
  Tap(*bigger._button);
  EXPECT_EQ(Fired(bought), 1);
  EXPECT_EQ(PlayerProfile::SoftCurrency(), 0);
  EXPECT_TRUE(PlayerProfile::ShouldStartBigger());
  EXPECT_FALSE(bigger.state());
  EXPECT_FALSE(bigger.Interactable());

  // 500 would pay for five, so it is the start already bought that keeps the button off, and the
  // tap must take no money.
  PlayerProfile::SetSoftCurrency(500);  // rich again, but the start is bought
  EXPECT_FALSE(bigger.state());
  Tap(*bigger._button);
  EXPECT_EQ(Fired(bought), 1);
  EXPECT_EQ(PlayerProfile::SoftCurrency(), 500);

  // Starting the match uses up the bought start. The 500 coins are still there, so back in the
  // lobby the button can be on again.
  const int started = Count(Hub::GameStarted);
  Tap(*lobby->_loadLevelBtn);
  EXPECT_EQ(Fired(started), 1);
  EXPECT_FALSE(PlayerProfile::ShouldStartBigger());
  EXPECT_FALSE(lobby->visible());
  EXPECT_TRUE(inGame->visible());
  Hub::RequestLobbyTransition.Fire();
  EXPECT_TRUE(lobby->visible());
  EXPECT_TRUE(bigger.state()) << "on again once the bought start was used";
}

TEST_F(ScreensTest, NameRuleKeepsTheStoredNameForBlankTextAndStoresAnyOtherAsTyped) {
  PlayerProfile::SetName("Ann");
  Platform::InputField& field = *lobby->_playerNameInput;
  field.SetCharacterLimit(0);  // the field's own limit is the scene's; the rule has none
  std::string changed;
  Hub::PlayerNameChanged.Subscribe([&](const std::string& n) { changed = n; }).AddTo(*ui);
  struct Case {
    const char* typed;
    const char* stored;
  };
  // The profile carries over from case to case, so the blank texts come first, while "Ann" is
  // still the stored name. Moved behind the 25 letters, they would have to expect those instead.
  const Case cases[] = {
      {"   ", "Ann"},   {"", "Ann"},
      {"\t \n", "Ann"}, {"abcdefghijklmnopqrstuvwxy", "abcdefghijklmnopqrstuvwxy"},  // 25 letters, not cut here
      {" Bo ", " Bo "},                                                              // no trimming
  };
  for (const Case& c : cases) {
    Tap(field);  // focus the field: typing goes there
    ASSERT_TRUE(field.isFocused());
    field.SetText(c.typed);
    // The name is stored in the frame that sees Enter go down; the release waits for the next
    // frame run.
    Platform::Input::InjectKeyDown(Platform::Key::Enter);
    Frames(1);
    Platform::Input::InjectKeyUp(Platform::Key::Enter);
    EXPECT_EQ(PlayerProfile::Name(), c.stored) << "typed '" << c.typed << "'";
    // The field must follow the profile too: after blank text it shows "Ann" again and not the
    // spaces.
    EXPECT_EQ(field.text(), c.stored) << "typed '" << c.typed << "'";
  }
  EXPECT_EQ(changed, " Bo ");
}

TEST_F(ScreensTest, VibrationAndSoundSwitchesFlipTheProfileAndTheirLook) {
  ASSERT_FALSE(PlayerProfile::VibrationDisabled());
  // state() is true while the switch is on, and the profile stores the opposite, that it is
  // disabled, so the two flip against each other.
  EXPECT_TRUE(lobby->_vibroBtn->state());
  Tap(*lobby->_vibroBtn->_button);
  EXPECT_TRUE(PlayerProfile::VibrationDisabled());
  EXPECT_FALSE(lobby->_vibroBtn->state());
  Tap(*lobby->_vibroBtn->_button);
  EXPECT_FALSE(PlayerProfile::VibrationDisabled());
  EXPECT_TRUE(lobby->_vibroBtn->state());

  ASSERT_FALSE(PlayerProfile::SoundDisabled());
  EXPECT_TRUE(lobby->_soundBtn->state());
  Tap(*lobby->_soundBtn->_button);
  EXPECT_TRUE(PlayerProfile::SoundDisabled());
  // The sound switch has to reach the listener as well as the profile, or the setting would change
  // and the sound play on.
  EXPECT_TRUE(Platform::AudioListener::pause()) << "all sound is silenced";
  EXPECT_FALSE(lobby->_soundBtn->state());
  EXPECT_FALSE(PlayerProfile::VibrationDisabled()) << "the switches are apart";
  Tap(*lobby->_soundBtn->_button);
  EXPECT_FALSE(PlayerProfile::SoundDisabled());
  EXPECT_FALSE(Platform::AudioListener::pause());
  EXPECT_TRUE(lobby->_soundBtn->state());
}

TEST_F(ScreensTest, RollingTheAppUpClearsTheHighlightLeftOnAButton) {
  Platform::Button& button = *lobby->_vibroBtn->_button;
  // This tap does its normal work too and turns vibration off. The tap at the end turns it on
  // again, which is why VibrationDisabled is expected to be false there.
  Tap(button);
  ASSERT_TRUE(button.hasSelection()) << "a pressed button keeps its highlighted look";
  engine->NotifyFocus(false);
  EXPECT_FALSE(button.hasSelection());
  EXPECT_TRUE(button.isActiveAndEnabled()) << "and it still works";
  Tap(button);
  EXPECT_FALSE(PlayerProfile::VibrationDisabled()) << "the button still answers: vibration is back on";
}

TEST_F(ScreensTest, LobbyLevelLabelTakesTheThemeColour) {
  // The label follows the theme id without a frame in between. The numbers below are the meadow
  // colour in the fixture's theme list and have to change with it.
  PlayerProfile::SetCurrentThemeId("meadow");
  const Platform::Color c = lobby->_levelText->color();
  EXPECT_FLOAT_EQ(c.r, 0.9f);
  EXPECT_FLOAT_EQ(c.g, 0.3f);
  EXPECT_FLOAT_EQ(c.b, 0.1f);
}

TEST_F(ScreensTest, WinScreenOpensAfterItsDelayUnlessTheLobbyIsRequestedFirst) {
  Tap(*lobby->_loadLevelBtn);
  // The first value is a level index counted from 0, and the label shows it plus one: 0 reads
  // "Level 1", and 3 further down reads "Level 4".
  Hub::LevelWin.Fire({0, 100});
  // The label is filled in at the signal, 2.5 s before the screen shows.
  EXPECT_EQ(win->_levelText->text(), "Level 1");
  Seconds(2.4f);
  EXPECT_FALSE(win->visible());
  // On the limit: not a frame before 2.5 s, and within two frames after.
  const float opened = 2.4f + SecondsUntilShown(*win, 0.2f);
  // The thousandth allows for rounding in the summed frame times.
  EXPECT_GE(opened, 2.5f - 1e-3f);
  EXPECT_LE(opened, 2.5f + 2.f / 60.f);
  EXPECT_TRUE(win->visible());
  // This counter runs on through the second match, so the request made there brings it to 2.
  const int lobbyRequests = Count(Hub::RequestLobbyTransition);
  Tap(*win->_lobbyBtn);
  EXPECT_EQ(Fired(lobbyRequests), 1);
  EXPECT_FALSE(win->visible());
  EXPECT_TRUE(lobby->visible());

  // Second match: a win, then back to the lobby through the in-game pause
  // button a second later (a won match has nothing to pause: it leaves at
  // once). The opening due at 2.5 s never comes.
  Tap(*lobby->_loadLevelBtn);
  PlayerProfile::SetVisualLevelIndex(3);
  Hub::LevelWin.Fire({PlayerProfile::VisualLevelIndex(), 100});
  EXPECT_EQ(win->_levelText->text(), "Level 4");
  Seconds(1.f - 2.f / 60.f);  // the tap below takes two frames
  Tap(*inGame->_pauseBtn);
  EXPECT_FALSE(pause->visible());
  EXPECT_EQ(Fired(lobbyRequests), 2);
  // The opening has to be taken off the list, not just find the lobby showing when it comes due.
  EXPECT_EQ(win->pendingOpenings(), 0);
  // One second has passed since the win, so this runs to about 4 s, well past the 2.5 s at which
  // the screen would have opened.
  Seconds(3.f);
  EXPECT_FALSE(win->visible());
  EXPECT_TRUE(lobby->visible());
  EXPECT_FALSE(inGame->visible());
}

TEST_F(ScreensTest, RewardShowsAtOnceAndTheBalanceCountsAfterTheOpeningDelayPlusHalfASecond) {
  struct Case {
    bool winning;
    float countStarts;
  };
  // The win screen opens after 2.5 s and the fail screen after 1 s. Half a second on top of each
  // gives the 3 s and 1.5 s at which the balance starts to move.
  for (const Case c : {Case{true, 3.f}, Case{false, 1.5f}}) {
    SCOPED_TRACE(c.winning ? "win screen" : "fail screen");
    PlayerProfile::SetSoftCurrency(120);
    Tap(*lobby->_loadLevelBtn);
    // The two screens are different classes, so one arm is cast to the shared base to give the
    // conditional a common type.
    UI::Screens::ResultScreen& screen = c.winning ? static_cast<UI::Screens::ResultScreen&>(*win) : *fail;
    UI::Screens::ResultScreen& other = c.winning ? static_cast<UI::Screens::ResultScreen&>(*fail) : *win;
    if (c.winning)
      Hub::LevelWin.Fire({0, 100});
    else
      Hub::GameOver.Fire({});
    // The signal comes while the profile still holds 120, and 120 + 37 = 157 is paid right after.
    // The counter must hold on to the old balance, or there would be nothing left to count up.
    Hub::PlayerRewardCalculated.Fire(37);
    PlayerProfile::SetSoftCurrency(157);  // paid after the signal, as the level logic does
    UI::Texts::GainCounterText& counter = *screen._softCurrencyText;
    EXPECT_EQ(screen._rewardText->text(), "+37");
    EXPECT_EQ(counter._text->text(), "120");
    Seconds(c.countStarts - 0.05f);
    EXPECT_EQ(counter._text->text(), "120") << "nothing moves before the count starts";
    EXPECT_TRUE(screen.visible());
    EXPECT_FALSE(other.visible()) << "only the screen whose opening runs shows";
    // From 0.05 s before the start of the count to 0.05 s after it.
    Seconds(0.1f);
    const int early = counter.currentValue();
    EXPECT_GT(early, 120);
    // So soon after the start at most 4 of the 37 coins may have been added: the number climbs and
    // does not jump.
    EXPECT_LE(early, 124);
    Seconds(2.f);
    EXPECT_EQ(counter._text->text(), "157");
    EXPECT_FALSE(counter.counting());
    // Leaves by the lobby button because the next case begins with a tap on the lobby's play
    // button.
    Tap(*screen._lobbyBtn);
    EXPECT_FALSE(screen.visible());
  }
}

TEST_F(ScreensTest, FailScreenRestartFiresRestartAndHides) {
  Tap(*lobby->_loadLevelBtn);
  Hub::GameOver.Fire({});
  // Stops 0.1 s short of the 1 s delay; the helper then finds the opening frame, as for the win
  // screen.
  Seconds(0.9f);
  EXPECT_FALSE(fail->visible());
  const float opened = 0.9f + SecondsUntilShown(*fail, 0.2f);
  EXPECT_GE(opened, 1.f - 1e-3f);
  EXPECT_LE(opened, 1.f + 2.f / 60.f);
  ASSERT_TRUE(fail->visible());
  const int restarts = Count(Hub::RestartLevel);
  const int lobbyRequests = Count(Hub::RequestLobbyTransition);
  Tap(*fail->_restartBtn);
  EXPECT_EQ(Fired(restarts), 1);
  // Restart and return to the lobby are separate signals, and the restart button must not send
  // both.
  EXPECT_EQ(Fired(lobbyRequests), 0);
  EXPECT_FALSE(fail->visible());
  EXPECT_FALSE(lobby->visible()) << "a restart plays on without the lobby";
}

TEST_F(ScreensTest, AKillPopUpWithinTheAnimationRestartsFromZeroScale) {
  Tap(*lobby->_loadLevelBtn);
  UI::PopupObject& popup = *inGame->_killPopup;
  Platform::Transform& t = popup._rectTransform->transform();
  EXPECT_FLOAT_EQ(t.localScale().x, 0.f);
  Hub::CurrentPlayerConsumedDasher.Fire();
  // Growing takes 0.6 s, after which the pop-up stays at full size for a second.
  Seconds(0.6f);
  EXPECT_NEAR(t.localScale().x, 1.f, 1e-3f) << "grown, staying";
  Hub::CurrentPlayerConsumedDasher.Fire();
  // Read before any frame runs, so the reset to zero happens as the signal fires.
  EXPECT_FLOAT_EQ(t.localScale().x, 0.f) << "restarted from zero";
  Seconds(0.25f);
  // 0.25 s into the 0.6 s of growth. The range is wide on purpose: it asks for a pop-up under way,
  // not for one exact curve, and leaves room above 1 for an overshoot.
  EXPECT_GT(t.localScale().x, 0.3f);
  EXPECT_LT(t.localScale().x, 1.2f);
  // 0.25 s of the growth have run, so 0.35 s finish it; then come 1 s of staying and 0.6 s of
  // shrinking.
  Seconds(0.35f + 1.f + 0.6f);  // grow, stay, shrink
  EXPECT_FLOAT_EQ(t.localScale().x, 0.f);
  // The pop-up for the other event must not have moved along with this one.
  EXPECT_FLOAT_EQ(inGame->_playerKilledPopup->_rectTransform->transform().localScale().x, 0.f);
  EXPECT_FALSE(popup.playing());

  // Kills in play: a pop-up and its animation allocate nothing.
  TestSupport::AllocationCounter counter;
  // 0.7 s covers the growth and a little of the stay, so the second and third signals restart a
  // pop-up that is still playing. The counter begins after two earlier runs, so what a first use
  // sets up is not counted.
  for (int i = 0; i < 3; ++i) {
    Hub::CurrentPlayerConsumedDasher.Fire();
    Seconds(0.7f);
  }
  EXPECT_EQ(counter.count(), 0u);
}

TEST_F(ScreensTest, PauseFreezesGameTimeAndEscapeOpensAndClosesItOnlyDuringAMatch) {
  // The press and the release get a frame each, so two frames have run by the time this returns.
  auto escape = [&] {
    Platform::Input::InjectKeyDown(Platform::Key::Escape);
    Frames(1);
    Platform::Input::InjectKeyUp(Platform::Key::Escape);
    Frames(1);
  };
  escape();
  EXPECT_FALSE(pause->visible()) << "no match: nothing to pause";

  Tap(*lobby->_loadLevelBtn);
  escape();
  ASSERT_TRUE(pause->visible());
  EXPECT_EQ(Platform::Time::timeScale(), 0.f);
  const float frozenAt = Platform::Time::time();
  Seconds(1.f);
  // Compared exactly: even one frame with a time step would show as a difference after a second of
  // running.
  EXPECT_EQ(Platform::Time::time(), frozenAt);
  escape();
  EXPECT_FALSE(pause->visible());
  EXPECT_EQ(Platform::Time::timeScale(), 1.f);
  // The key closes the window in its first frame, and the second already moves the clock on.
  EXPECT_GT(Platform::Time::time(), frozenAt);

  // Both buttons give time back; the pause button opens the window.
  Tap(*inGame->_pauseBtn);
  ASSERT_TRUE(pause->visible());
  EXPECT_EQ(Platform::Time::timeScale(), 0.f);
  Tap(*pause->_continueBtn);
  EXPECT_FALSE(pause->visible());
  EXPECT_EQ(Platform::Time::timeScale(), 1.f);
  EXPECT_TRUE(inGame->visible());
  // Leaving for the lobby has to restore the time scale too, or the next match would start frozen.
  Tap(*inGame->_pauseBtn);
  Tap(*pause->_lobbyBtn);
  EXPECT_FALSE(pause->visible());
  EXPECT_EQ(Platform::Time::timeScale(), 1.f);
  EXPECT_TRUE(lobby->visible());
  escape();
  EXPECT_FALSE(pause->visible()) << "back in the lobby the key pauses nothing";
}

// No tap comes first: in the lobby Enter alone stands for the play button, and one press starts
// one match.
TEST_F(ScreensTest, EnterPressesTheShowingScreensButton) {
  const int started = Count(Hub::GameStarted);
  Platform::Input::InjectKeyDown(Platform::Key::Enter);
  Frames(1);
  Platform::Input::InjectKeyUp(Platform::Key::Enter);
  Frames(1);
  EXPECT_EQ(Fired(started), 1);
  EXPECT_TRUE(inGame->visible());
}

// The duel's clock reads as a clock: minutes, then two digits of seconds.
TEST(BattleScreenTest, TheClockReadsMinutesAndTwoDigitSeconds) {
  // 65 s is one minute and 5 s, padded to "1:05"; 59 and 60 stand on either side of the minute. A
  // clock that has run below zero stays at "0:00".
  const struct {
    int seconds;
    const char* text;
  } cases[] = {{90, "1:30"}, {65, "1:05"}, {60, "1:00"}, {59, "0:59"}, {9, "0:09"}, {0, "0:00"}, {-3, "0:00"}};
  std::string text;
  for (const auto& c : cases) {
    // The text goes into the caller's string, which is used again for each case, so what the case
    // before wrote must be replaced and not added to.
    UI::Screens::BattleScreen::ClockText(c.seconds, text);
    EXPECT_EQ(text, c.text) << c.seconds;
  }
}

TEST_F(ScreensTest, BattleOverlayShowsThePreparationPanelThenBrieflyTheBattlePanel) {
  Tap(*lobby->_loadLevelBtn);
  EXPECT_FALSE(battle->visible());
  Hub::BattleStarted.Fire();
  EXPECT_TRUE(battle->visible());
  EXPECT_TRUE(battle->_prepeareToBattleUI->activeSelf());
  EXPECT_FALSE(battle->_battleUI->activeSelf());
  // Stops 0.1 s before the switch; the 0.2 s that follow end 0.1 s behind it.
  Seconds(battle->_fightAfterSeconds - 0.1f);
  EXPECT_TRUE(battle->_prepeareToBattleUI->activeSelf());
  Seconds(0.2f);
  EXPECT_FALSE(battle->_prepeareToBattleUI->activeSelf());
  EXPECT_TRUE(battle->_battleUI->activeSelf());
  // Then the banner leaves the rival in sight for the rest of the duel.
  Seconds(battle->_fightShownSeconds - 0.2f);
  EXPECT_TRUE(battle->_battleUI->activeSelf());
  Seconds(0.2f);
  EXPECT_FALSE(battle->_battleUI->activeSelf());
  EXPECT_FALSE(battle->_prepeareToBattleUI->activeSelf());
  // Both panels are off by now, yet the overlay counts as visible until the duel ends.
  EXPECT_TRUE(battle->visible());
  Hub::GameOver.Fire({});
  EXPECT_FALSE(battle->visible());

  // A duel that ends before the switch leaves none pending for the next one.
  Hub::BattleStarted.Fire();
  EXPECT_TRUE(battle->_prepeareToBattleUI->activeSelf());
  // The first duel ends halfway to its switch. A switch left pending would come half a delay into
  // the second duel, before the 0.75 checked below, while the second duel's own is not due until a
  // full delay.
  Seconds(battle->_fightAfterSeconds / 2.f);
  Hub::GameOver.Fire({});
  Hub::BattleStarted.Fire();
  Seconds(battle->_fightAfterSeconds * 0.75f);
  EXPECT_TRUE(battle->_prepeareToBattleUI->activeSelf());
  EXPECT_FALSE(battle->_battleUI->activeSelf());
  Hub::GameOver.Fire({});
  EXPECT_FALSE(battle->visible());
  // A win and a return to the lobby must close the overlay just as a lost match does.
  Hub::BattleStarted.Fire();
  Hub::LevelWin.Fire({0, 100});
  EXPECT_FALSE(battle->visible());
  Hub::BattleStarted.Fire();
  Hub::RequestLobbyTransition.Fire();
  EXPECT_FALSE(battle->visible());
}

class SplashTest : public TestSupport::ScreensFixture {
 protected:
  // Keeps the splash, which is what this test is about.
  SplashTest() : ScreensFixture(true) {}
};

TEST_F(SplashTest, TheTitleSwallowsPressesForAboutASecondThenGoes) {
  Platform::GameObject& splash = scene().FindObjectOfType<UI::SplashScreenBlocker>()->gameObject();
  bool started = false;
  Hub::GameStarted.Subscribe([&] { started = true; }).AddTo(*ui);
  Tap(*lobby->_loadLevelBtn);
  EXPECT_FALSE(started) << "the splash is over the play button";
  // The tap took two frames, so this stands at a little over 1 s with the splash still up, and the
  // 0.2 s below carry it past its end.
  Seconds(1.f);
  EXPECT_TRUE(splash.activeSelf());
  Seconds(0.2f);
  EXPECT_FALSE(splash.activeSelf());
  Tap(*lobby->_loadLevelBtn);
  EXPECT_TRUE(started);
}

}  // namespace

namespace {

class SteeringTest : public TestSupport::ScreensFixture {
 protected:
  // The steering finger while it is down, else null.
  const Platform::Pointer* Finger() const {
    const Platform::Pointer* p = Platform::Input::FindPointer(UI::KeyboardSteering::kPointerId);
    return p && p->down ? p : nullptr;
  }
};

TEST_F(SteeringTest, KeysAndTheStickHoldAFingerDraggedTheirWayDuringAMatchOnly) {
  Platform::Input::InjectKeyDown(Platform::Key::W);
  Frames(3);
  EXPECT_EQ(Finger(), nullptr) << "the lobby: keys steer nothing";
  Platform::Input::InjectKeyUp(Platform::Key::W);
  Frames(1);

  // Fired directly instead of by tapping play: the signal alone has to be enough to switch
  // steering on.
  Hub::GameStarted.Fire();
  struct Case {
    Platform::Key key;
    Platform::Vector2 direction;
  };
  // One key for each direction, two of them letters and two... see the table: up is positive y, so
  // W drags upwards.
  for (const Case c : {Case{Platform::Key::W, {0.f, 1.f}}, Case{Platform::Key::Left, {-1.f, 0.f}},
                       Case{Platform::Key::S, {0.f, -1.f}}, Case{Platform::Key::D, {1.f, 0.f}}}) {
    Platform::Input::InjectKeyDown(c.key);
    Frames(3);
    const Platform::Pointer* finger = Finger();
    ASSERT_NE(finger, nullptr);
    // The finger is held relative to this point, halfway across and 40% up the screen.
    const Platform::Vector2 centre(Platform::Screen::width() * 0.5f, Platform::Screen::height() * 0.4f);
    const Platform::Vector2 drag = finger->position - centre;
    // A key drags the full 110 units, so Left puts the finger 110 to the left of the centre and
    // level with it.
    EXPECT_NEAR(drag.x, c.direction.x * 110.f, 0.5f);
    EXPECT_NEAR(drag.y, c.direction.y * 110.f, 0.5f);
    Platform::Input::InjectKeyUp(c.key);
    Frames(2);
    EXPECT_EQ(Finger(), nullptr) << "lifted with the key";
  }
  // A stick inside its dead zone does nothing; tilted, it drags by its tilt.
  Platform::Input::SetStick({0.1f, 0.1f});
  Frames(3);
  EXPECT_EQ(Finger(), nullptr);
  // Half a tilt gives half the drag, 0.5 * 110 = 55, downwards. The dead zone is not taken off the
  // tilt.
  Platform::Input::SetStick({0.f, -0.5f});
  Frames(3);
  ASSERT_NE(Finger(), nullptr);
  EXPECT_NEAR(Finger()->position.y - Platform::Screen::height() * 0.4f, -55.f, 0.5f);
  // The stick stays tilted, so it is the end of the match that lifts the finger.
  Hub::GameOver.Fire({});
  Frames(2);
  EXPECT_EQ(Finger(), nullptr) << "the match is over";
  // The tilt holds until it is set again, so it is centred before the test ends.
  Platform::Input::SetStick({0.f, 0.f});
}

}  // namespace

namespace {

// The board as the scene builds it, with a field as big as its rows (the
// levels with five bots bring six players to six rows) and one more: only the
// bigger field needs the placeholder.
TEST_F(ScreensTest, TheShippedBoardFitsAFieldAsBigAsItsRows) {
  auto* board = scene().FindObjectOfType<UI::Leaderboards::LeaderboardUI>();
  ASSERT_NE(board, nullptr);
  const int rows = static_cast<int>(board->_items.size());
  // With one row the first and the last would be the same row, and the checks below need them
  // apart.
  ASSERT_GE(rows, 2);
  for (const int players : {rows, rows + 1}) {
    SCOPED_TRACE(std::to_string(players) + " players on " + std::to_string(rows) + " rows");
    // `owned` keeps the players while the list and the signals pass plain pointers. Each player is
    // allocated on its own, so its address holds when the vector grows.
    std::vector<std::unique_ptr<Data::Matchmaking::MatchPlayerData>> owned;
    std::vector<Data::Matchmaking::MatchPlayerData*> list;
    for (int i = 0; i < players; ++i) {
      owned.push_back(std::make_unique<Data::Matchmaking::MatchPlayerData>());
      auto& p = *owned.back();
      p.Name = "P" + std::to_string(i);
      // Scores fall by one from 100, so player i stands at place i + 1 and the controlled player,
      // added last, comes last.
      p.TotalScore = 100 - i;
      p.IsAlive = true;
      p.ControlledByPlayer = i == players - 1;
      list.push_back(&p);
      Hub::PlayerDataAdded.Fire(&p);
    }
    Hub::PlayersGenerated.Fire(&list);
    Hub::GameStarted.Fire();
    Frames(1);
    // With six rows, six players fit and need no placeholder; seven do not fit.
    EXPECT_EQ(board->_placeholder->activeSelf(), players > rows);
    // When the placeholder is needed the top row gives up its place.
    EXPECT_EQ(board->_items.front()->_sceneObject->activeSelf(), players == rows) << "the top row";
    // The last row shows the real place and not the row number: on six rows it reads "6." and then
    // "7.".
    EXPECT_EQ(board->_items.back()->_positionText->text(), std::to_string(players) + ".") << "the player's row";
    Hub::GameOver.Fire({});
    Hub::Cleanup.Fire();
    // The list and its players are locals of this pass, so the pointer to them is withdrawn before
    // they go.
    Hub::PlayersGenerated.Fire(nullptr);
  }
}

}  // namespace
