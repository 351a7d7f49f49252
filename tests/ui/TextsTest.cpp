/*
 * Checks text widgets that follow game state: labels fed by profile values and hub signals, a
 * counter that rises over time, and a layout slot sized from its text. Widgets are built on an
 * inactive object and wired by hand, then enabled, because enabling is when they first read their
 * state. After that a test changes the profile, fires a signal or runs frames, and reads the
 * string the widget wrote. The kill tests also read the profile's stats, which outlive a single
 * widget.
 */
#include <gtest/gtest.h>

#include "framework/signals/Hub.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/PlayerProfile.h"
#include "support/EngineFixture.h"
#include "ui/stats/StatsTracker.h"
#include "ui/texts/CounterTexts.h"
#include "ui/texts/GainCounterText.h"
#include "ui/texts/LayoutTextUpdater.h"

namespace {

using Data::Hub;
using Profile::PlayerProfile;

class TextsTest : public TestSupport::EngineFixture {
 protected:
  // A text widget on an object built inactive, so the component's fields are
  // set before it wakes, as a template sets them.
  template <class T>
  T& On(Platform::Text*& text) {
    Platform::GameObject& go = Make("Label");
    go.SetActive(false);
    go.AddComponent<Platform::RectTransform>();
    // The caller's pointer is filled in here, so a test can read the shown string while it drives
    // the component through the returned reference. The object is still inactive on return; each
    // test picks the moment it wakes.
    text = &go.AddComponent<Platform::Text>();
    T& c = go.AddComponent<T>();
    c._text = text;
    return c;
  }
};

TEST_F(TextsTest, LevelLabelShowsTheSignalsValueAndTheStoredIndexPlusOneWhenEnabled) {
  PlayerProfile::SetVisualLevelIndex(4);
  Platform::Text* text = nullptr;
  auto& label = On<UI::Texts::LevelText>(text);
  label.gameObject().SetActive(true);
  EXPECT_EQ(text->text(), "Level 5");
  PlayerProfile::SetVisualLevelIndex(5);  // a win: the signal carries 5
  EXPECT_EQ(text->text(), "Level 5");
  // Enabling again drops the signal's value and reads the stored index: 5 + 1 gives "Level 6".
  label.gameObject().SetActive(false);
  label.gameObject().SetActive(true);
  EXPECT_EQ(text->text(), "Level 6");
}

TEST_F(TextsTest, SoftCurrencyFollowsTheBalance) {
  PlayerProfile::SetSoftCurrency(42);
  Platform::Text* text = nullptr;
  On<UI::Texts::SoftCurrencyText>(text).gameObject().SetActive(true);
  EXPECT_EQ(text->text(), "42");
  PlayerProfile::SetSoftCurrency(-3);
  EXPECT_EQ(text->text(), "-3");
}

TEST_F(TextsTest, GainCounterWaitsItsDelayThenRisesOneUnitPerStepAndStops) {
  Platform::Text* text = nullptr;
  auto& counter = On<UI::Texts::GainCounterText>(text);
  counter.gameObject().SetActive(true);
  counter.Animate(120, 157, 3.f);
  EXPECT_EQ(text->text(), "120");
  // Stops 0.05 s short of the 3 s delay, so the start value must still be shown.
  Seconds(2.95f);
  EXPECT_EQ(text->text(), "120");
  // 50 a second at 60 frames a second: a step needs more than 0.02 s since
  // the last, so every other frame adds one.
  Seconds(0.2f);
  // 3.15 s have now passed, 0.15 s of them counting: nine frames, with a step on every other one,
  // give 4 or 5 units above 120.
  EXPECT_GE(counter.currentValue(), 124);
  EXPECT_LE(counter.currentValue(), 127);
  // The remaining units, at about 30 a second, need little more than a second, so two are ample.
  Seconds(2.f);
  EXPECT_EQ(text->text(), "157");
  EXPECT_FALSE(counter.counting());

  // Paused game time holds the count.
  counter.Animate(0, 10, 0.f);
  Platform::Time::SetTimeScale(0.f);
  Seconds(1.f);
  EXPECT_EQ(text->text(), "0");
  Platform::Time::SetTimeScale(1.f);

  // A target below the start ends at once with the start shown.
  counter.Animate(30, 10, 0.f);
  Frames(2);
  EXPECT_EQ(text->text(), "30");
  EXPECT_FALSE(counter.counting());
}

TEST_F(TextsTest, KillCounterAndStatsCountTheSameKillsAndKeepTheBest) {
  // A best of 2 means the third kill below is the one that must raise it.
  PlayerProfile::Stats().BestKills = 2;
  Platform::Text* text = nullptr;
  auto& kills = On<UI::Texts::KillsText>(text);
  kills.gameObject().SetActive(true);
  Make("Stats").AddComponent<StatsTracking::StatsTracker>();
  Platform::Text* bestText = nullptr;
  auto& best = On<UI::Texts::BestKillsText>(bestText);
  EXPECT_EQ(text->text(), "Kills: 0");

  Hub::GameStarted.Fire();
  for (int i = 0; i < 3; ++i) Hub::CurrentPlayerConsumedDasher.Fire();
  EXPECT_EQ(text->text(), "Kills: 3");
  EXPECT_EQ(PlayerProfile::Stats().Kills, 3);
  EXPECT_EQ(PlayerProfile::Stats().BestKills, 3);
  best.gameObject().SetActive(true);
  EXPECT_EQ(bestText->text(), "Best kills: 3");

  // A new game clears the current count but not the best, which one further kill must leave at 3.
  Hub::GameStarted.Fire();
  EXPECT_EQ(text->text(), "Kills: 0");
  EXPECT_EQ(PlayerProfile::Stats().Kills, 0);
  Hub::CurrentPlayerConsumedDasher.Fire();
  EXPECT_EQ(PlayerProfile::Stats().BestKills, 3);
  EXPECT_EQ(kills.kills(), 1);
}

TEST_F(TextsTest, LayoutSlotWidensWithTheTextAndIsMeasuredOnlyWhenItChanges) {
  // Width is characters times the sum of the other two arguments: 7 * (24 + 16) = 280. With -24
  // the product is 3 * -8 = -24, which is clamped to 0.
  EXPECT_FLOAT_EQ(UI::Texts::LayoutTextUpdater::WidthFor(7, 24.f, 16.f), 280.f);
  EXPECT_FLOAT_EQ(UI::Texts::LayoutTextUpdater::WidthFor(0, 24.f, 16.f), 0.f);
  EXPECT_FLOAT_EQ(UI::Texts::LayoutTextUpdater::WidthFor(3, -24.f, 16.f), 0.f) << "never negative";

  Platform::GameObject& go = Make("Slot");
  go.SetActive(false);
  go.AddComponent<Platform::RectTransform>();
  auto& text = go.AddComponent<Platform::Text>();
  auto& element = go.AddComponent<Platform::LayoutElement>();
  auto& updater = go.AddComponent<UI::Texts::LayoutTextUpdater>();
  updater._text = &text;
  updater._layoutElement = &element;
  text.SetText("1234567");
  go.SetActive(true);
  EXPECT_FLOAT_EQ(element.minWidth(), 280.f);
  // Taken as a baseline after waking, so the test doesn't depend on how many measurements waking
  // itself costs.
  const int measured = updater.measurements();
  Frames(5);
  EXPECT_EQ(updater.measurements(), measured);
  // Counting UTF-8 bytes would see nine and give 360. The width stays 280, yet the changed string
  // still costs one measurement.
  text.SetText("Ünïcode");  // seven characters, more bytes
  Frames(1);
  EXPECT_FLOAT_EQ(element.minWidth(), 280.f);
  EXPECT_EQ(updater.measurements(), measured + 1);
  text.SetText("12");
  Frames(1);
  EXPECT_FLOAT_EQ(element.minWidth(), 80.f);
}

}  // namespace
