/*
 * Turns game signals into level events. Awake subscribes to the hub; two handlers only store
 * state, the level id and the start time, and the others build and send an event. A start sends
 * StartData as it stands, while a win, fail or leave goes through Finish, which adds the outcome
 * fields to a fresh StartData. Both paths end in ForEachSender, and the stored state must be
 * signalled before the event that reads it.
 */
#include "analytics/AnalyticsTracker.h"

#include <cstdio>
#include <exception>

#include "analytics/EventSenderAnalytics.h"
#include "framework/signals/Hub.h"
#include "levels/LevelData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "profile/PlayerProfile.h"

namespace Analytics {
namespace {

using Data::Analytics::LevelAnalyticsData;
using Data::Hub;
using Profile::PlayerProfile;

// At most seven significant digits, as a float prints in the general format.
std::string GeneralFormat(float value) {
  // Trailing zeros are dropped, so 83.25 gives "83.25" and 12 gives "12"; sign, seven digits,
  // point and exponent fit well within the buffer.
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
  return text;
}

template <class Send>
void ForEachSender(const std::vector<EventSenderAnalytics*>& senders, const char* operation, Send&& send) {
  for (EventSenderAnalytics* sender : senders) {
    if (!sender) continue;
    try {
      send(*sender);
    } catch (const std::exception& e) {
      Platform::Log::Error(std::string("Failed to track event ") + operation + ". Reason: " + e.what() + ". Stack: ");
    } catch (...) {
      // Takes throws not derived from std::exception, which carry no what() to log; without it one
      // would escape the loop and the senders after it would miss the event.
      Platform::Log::Error(std::string("Failed to track event ") + operation + ". Reason: unknown failure. Stack: ");
    }
  }
}

}  // namespace

void AnalyticsTracker::Awake() {
  Platform::GameObject& go = gameObject();
  Hub::GenerateLevel
      .Subscribe([this](const ::Data::Levels::LevelData* level) {
        // A null level keeps the previous id.
        if (level) _levelId = level->LevelId();
      })
      .AddTo(go);
  Hub::GameStarted.Subscribe([this] { _startLevelTime = Platform::Time::realtimeSinceStartup(); }).AddTo(go);
  Hub::TrackLevelStart.Subscribe([this] { SendLevelStart(StartData()); }).AddTo(go);
  Hub::TrackLevelWin.Subscribe([this](const auto& win) { Finish(WinFinishResult, win.Progress); }).AddTo(go);
  Hub::TrackLevelFail.Subscribe([this](const auto& fail) { Finish(FailFinishResult, fail.Progress); }).AddTo(go);
  Hub::TrackLevelLeave.Subscribe([this](const auto& leave) { Finish(LeaveFinishResult, leave.Progress); }).AddTo(go);
}

LevelAnalyticsData AnalyticsTracker::StartData() const {
  LevelAnalyticsData d;
  // The index counts from zero: index 4 goes out as "5" and "Level_5".
  const std::string number = std::to_string(PlayerProfile::VisualLevelIndex() + 1);
  d.LevelNumber = number;
  d.LevelName = "Level_" + number;
  d.LevelCount = std::to_string(PlayerProfile::TotalSessionsPlayed());
  d.LevelDifficulty = DefaultDifficulty;
  // Stays 0 when the profile has no track for the stored level id; tracks without an id are passed
  // over and the first match ends the search.
  int loop = 0;
  for (const auto& track : PlayerProfile::LevelTrackDatas()) {
    if (track.LevelId && *track.LevelId == _levelId) {
      loop = track.PassageCount;
      break;
    }
  }
  d.LevelLoop = std::to_string(loop);
  d.LevelRandom.emplace(PlayerProfile::CurrentLevelIsRandom() ? "1" : "0");
  d.LevelType = DefaultLevelType;
  d.GameMode = DefaultGameMode;
  return d;
}

void AnalyticsTracker::Finish(const char* result, int progress) {
  // Read again from the profile rather than kept from the start event, so a count that changed
  // during the match goes out with its new value.
  LevelAnalyticsData d = StartData();
  d.Result = result;
  // Elapsed real seconds as text: a start at 12.5 and a finish at 95.75 give "83.25".
  d.Time = GeneralFormat(Platform::Time::realtimeSinceStartup() - _startLevelTime);
  d.Progress = std::to_string(progress);
  d.Continue = "0";
  SendLevelFinish(d);
}

void AnalyticsTracker::SendLevelStart(const LevelAnalyticsData& data) {
  ForEachSender(_analytics, "SendLevelStart", [&](EventSenderAnalytics& s) { s.TrackLevelStart(data); });
}

void AnalyticsTracker::SendLevelFinish(const LevelAnalyticsData& data) {
  ForEachSender(_analytics, "SendLevelFinish", [&](EventSenderAnalytics& s) { s.TrackLevelFinish(data); });
}

}  // namespace Analytics
