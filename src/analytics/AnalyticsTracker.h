#pragma once
#include <string>
#include <vector>

#include "analytics/LevelAnalyticsData.h"
#include "platform/core/Behaviour.h"

namespace Analytics {

class EventSenderAnalytics;

// Gathers each match's start and finish from the profile and the match
// signals and hands them to every sender, in list order. A failing sender is
// logged and the next one still gets the event.
class AnalyticsTracker : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(AnalyticsTracker, Platform::Behaviour)
  static constexpr const char* DefaultDifficulty = "normal";
  static constexpr const char* DefaultLevelType = "normal";
  static constexpr const char* DefaultGameMode = "classic";
  static constexpr const char* WinFinishResult = "win";
  static constexpr const char* FailFinishResult = "lose";
  static constexpr const char* LeaveFinishResult = "leave";

  std::vector<EventSenderAnalytics*> _analytics;

  void SendLevelStart(const Data::Analytics::LevelAnalyticsData& data);

 protected:
  void Awake() override;

 private:
  Data::Analytics::LevelAnalyticsData StartData() const;
  void Finish(const char* result, int progress);
  void SendLevelFinish(const Data::Analytics::LevelAnalyticsData& data);

  std::string _levelId;
  float _startLevelTime = 0.f;
};

}  // namespace Analytics
