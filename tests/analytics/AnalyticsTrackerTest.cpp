/*
 * Fires the hub's match signals at the analytics tracker and checks the events it hands to its
 * senders. Two recording senders fill their buffers with the base class's own code, so the tests
 * compare the real keys and values in their real order. StartMatch plays the steps that lead up to
 * a start event, profile counts included, and each end signal then yields a finish event. The
 * counts must be raised before the start signal, since the event reports them with the current
 * match included.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "analytics/AnalyticsTracker.h"
#include "analytics/EventSenderAnalytics.h"
#include "framework/signals/Hub.h"
#include "levels/LevelData.h"
#include "platform/log/LogCapture.h"
#include "profile/PlayerProfile.h"
#include "support/EngineFixture.h"

namespace {

using Analytics::AnalyticsTracker;
using Analytics::EventSenderAnalytics;
using Data::Hub;
using Data::Analytics::LevelAnalyticsData;
using Profile::PlayerProfile;

// A list of pairs and not a map, so that the order of the keys can be checked as well.
struct Sent {
  std::string event;
  std::vector<std::pair<std::string, std::string>> params;
};

// Keeps each event's finished buffer, as a real sender would hand it over.
class RecordingSender : public EventSenderAnalytics {
 public:
  DASHERS_COMPONENT(RecordingSender, EventSenderAnalytics)
  std::vector<Sent> sent;
  // When set, both methods throw before recording, so a failing sender's list stays empty.
  bool fail = false;
  void TrackLevelStart(const LevelAnalyticsData& data) override {
    if (fail) throw std::runtime_error("service down");
    Buffer b;
    FillLevelAnalyticsBuffer(b, data);
    sent.push_back({E_LevelStart, b.Entries()});
  }
  void TrackLevelFinish(const LevelAnalyticsData& data) override {
    if (fail) throw std::runtime_error("service down");
    Buffer b;
    FillLevelFinishAnalyticsBuffer(b, data);
    sent.push_back({E_LevelFinish, b.Entries()});
  }
};

// Gives a marker for a missing key, so that it can't be mistaken for a key sent with an empty
// value.
std::string Param(const Sent& s, const std::string& key) {
  for (const auto& [k, v] : s.params)
    if (k == key) return v;
  return "<absent>";
}

class AnalyticsTrackerTest : public TestSupport::EngineFixture {
 protected:
  AnalyticsTrackerTest() {
    Platform::GameObject& go = Make("Analytics");
    first = &go.AddComponent<RecordingSender>();
    second = &go.AddComponent<RecordingSender>();
    tracker = &go.AddComponent<AnalyticsTracker>();
    // The order matters to the failing-sender test: the one that throws stands before the one that
    // must still hear the event.
    tracker->_analytics = {first, second};
    level.SetId("level-a");
  }

  // What the level loader does at a match start: count it, then announce it.
  void StartMatch() { StartMatch(level); }
  void StartMatch(Data::Levels::LevelData& played) {
    // The start signal carries no arguments, so the level is made known here first.
    Hub::GenerateLevel.Fire(&played);
    PlayerProfile::SetTotalSessionsPlayed(PlayerProfile::TotalSessionsPlayed() + 1);
    bool found = false;
    // The comma expression raises the count and yields true. Entries without an id are passed
    // over.
    for (auto& t : PlayerProfile::LevelTrackDatas())
      if (t.LevelId && *t.LevelId == played.LevelId()) found = (++t.PassageCount, true);
    // A level never played before enters at 1, so its first start reports a loop of 1 and not 0.
    if (!found) PlayerProfile::LevelTrackDatas().push_back({played.LevelId(), 1});
    Hub::GameStarted.Fire();
    Hub::TrackLevelStart.Fire();
  }

  Data::Levels::LevelData level;
  RecordingSender* first = nullptr;
  RecordingSender* second = nullptr;
  AnalyticsTracker* tracker = nullptr;
};

TEST_F(AnalyticsTrackerTest, TheFirstMatchOfANewProfile) {
  StartMatch();
  ASSERT_EQ(first->sent.size(), 1u);
  // Whole lists are compared, so an extra key, a missing one or a changed order fails too. The
  // visual index of a new profile is 0 and is sent as level 1.
  const std::vector<std::pair<std::string, std::string>> expected{
      {"level_number", "1"}, {"level_name", "Level_1"}, {"level_count", "1"},     {"level_diff", "normal"},
      {"level_loop", "1"},   {"level_random", "0"},     {"level_type", "normal"}, {"game_mode", "classic"}};
  EXPECT_EQ(first->sent[0].event, "level_start");
  EXPECT_EQ(first->sent[0].params, expected);
}

TEST_F(AnalyticsTrackerTest, AWinOnTheThirdLevelNamesThatLevelInBothEvents) {
  // The index counts from zero: 2 is the third level, sent as "3" and "Level_3".
  PlayerProfile::SetVisualLevelIndex(2);
  StartMatch();
  Seconds(2.5f);
  Hub::TrackLevelWin.Fire({2, 100});
  PlayerProfile::SetVisualLevelIndex(3);  // the win advances the level after the event
  ASSERT_EQ(first->sent.size(), 2u);
  const Sent& finish = first->sent[1];
  EXPECT_EQ(Param(first->sent[0], "level_number"), "3");
  EXPECT_EQ(finish.event, "level_finish");
  EXPECT_EQ(Param(finish, "level_number"), "3");
  EXPECT_EQ(Param(finish, "level_name"), "Level_3");
  EXPECT_EQ(Param(finish, "result"), "win");
  EXPECT_EQ(Param(finish, "progress"), "100");
  EXPECT_EQ(Param(finish, "continue"), "0");
  // The time is sent as text. The tolerance allows for the match ending on a whole frame.
  EXPECT_NEAR(std::stof(Param(finish, "time")), 2.5f, 0.02f);
  // The finish keys follow the start keys, in their fixed order.
  std::vector<std::string> keys;
  for (const auto& p : finish.params) keys.push_back(p.first);
  EXPECT_EQ(keys, (std::vector<std::string>{"level_number", "level_name", "level_count", "level_diff", "level_loop",
                                            "level_random", "level_type", "game_mode", "result", "time", "progress",
                                            "continue"}));
}

TEST_F(AnalyticsTrackerTest, EachEndSendsItsResultAndProgress) {
  // The three signals carry different payloads, so each case wraps its own. Lambdas without
  // captures convert to the plain function pointer.
  struct Case {
    void (*fire)(int progress);
    const char* result;
  };
  const Case cases[] = {
      {[](int p) {
         Hub::TrackLevelWin.Fire({0, p});
       },
       "win"},
      {[](int p) {
         Hub::TrackLevelFail.Fire({{}, false, p});
       },
       "lose"},
      {[](int p) {
         Hub::TrackLevelLeave.Fire({0, p});
       },
       "leave"},
  };
  // Each end gets its own figure, 10, 35 and then 60, so a value left over from the match before
  // would show.
  int progress = 10;
  for (const Case& c : cases) {
    StartMatch();
    c.fire(progress);
    // The next event may move the list's storage, so this reference is used only within its own
    // pass.
    const Sent& finish = first->sent.back();
    EXPECT_EQ(Param(finish, "result"), c.result);
    EXPECT_EQ(Param(finish, "progress"), std::to_string(progress));
    progress += 25;
  }
  // The same level started three times: its loop count grows.
  EXPECT_EQ(Param(first->sent.back(), "level_loop"), "3");
  EXPECT_EQ(Param(first->sent.back(), "level_count"), "3");
}

// What belongs to one match is taken anew in the next: its own start time
// (after a longer first match and a while in the lobby) and its own level.
TEST_F(AnalyticsTrackerTest, TheSecondMatchTimesAndNamesItselfAlone) {
  PlayerProfile::LevelTrackDatas().push_back({level.LevelId(), 4});  // level-a was played before
  Seconds(1.f);                                                      // the lobby
  // Raises level-a's passages from 4 to 5 before the start event is sent.
  StartMatch();
  Seconds(3.f);
  Hub::TrackLevelFail.Fire({{}, false, 40});
  Seconds(2.f);  // the fail screen, then the lobby
  Data::Levels::LevelData other;
  other.SetId("level-b");
  StartMatch(other);
  Seconds(1.5f);
  Hub::TrackLevelWin.Fire({0, 100});
  // In order: start and finish of level-a, then start and finish of level-b.
  ASSERT_EQ(first->sent.size(), 4u);
  const Sent& finish = first->sent[3];
  // Timed from the first start it would be 3 + 2 + 1.5 = 6.5 seconds.
  EXPECT_NEAR(std::stof(Param(finish, "time")), 1.5f, 0.02f);
  EXPECT_EQ(Param(finish, "level_loop"), "1") << "the first start of level-b";
  // The level count runs over all matches of the profile, while the loop counts the starts of one
  // level.
  EXPECT_EQ(Param(finish, "level_count"), "2");
  EXPECT_EQ(Param(first->sent[2], "level_loop"), "1");
  EXPECT_EQ(Param(first->sent[1], "level_loop"), "5") << "level-a's fifth start";
}

TEST_F(AnalyticsTrackerTest, ALevelWithoutAPassageEntryLoopsZero) {
  // Fired by hand, because StartMatch would add the missing passage entry. The other level's 4
  // must not be taken for this one.
  Hub::GenerateLevel.Fire(&level);
  PlayerProfile::LevelTrackDatas().push_back({std::string("another-level"), 4});
  Hub::TrackLevelStart.Fire();
  ASSERT_EQ(first->sent.size(), 1u);
  EXPECT_EQ(Param(first->sent[0], "level_loop"), "0");
}

TEST_F(AnalyticsTrackerTest, AFailingSenderIsLoggedOncePerEventAndTheNextStillHearsIt) {
  first->fail = true;
  Platform::LogCapture log;
  StartMatch();
  Hub::TrackLevelFail.Fire({});
  // One error for the start and one for the finish: the second sender adds none.
  EXPECT_EQ(log.Count(Platform::LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains("Failed to track event SendLevelStart. Reason: service down. Stack: "));
  EXPECT_TRUE(log.Contains("Failed to track event SendLevelFinish. Reason: service down. Stack: "));
  ASSERT_EQ(second->sent.size(), 2u);
  EXPECT_EQ(second->sent[1].event, "level_finish");
}

TEST(LevelAnalyticsDataTest, PrintsEveryFieldInOrder) {
  LevelAnalyticsData d;
  d.LevelNumber = "4";
  d.Result = "win";
  // Fields never set still print their name with nothing after it, and no line break follows the
  // last one.
  EXPECT_EQ(d.ToString(),
            "LevelAnalyticsData\nLevelNumber == 4\nLevelName == \nLevelCount == \nLevelDifficulty == \n"
            "LevelLoop == \nLevelRandom == \nLevelType == \nGameMode == \nResult == win\nTime == \n"
            "Progress == \nContinue == ");
}

}  // namespace
