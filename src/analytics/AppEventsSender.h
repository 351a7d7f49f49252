#pragma once
#include "analytics/EventSenderAnalytics.h"

namespace Analytics::Integration {

// Sends the level events to the app-events analytics service.
class AppEventsSender : public EventSenderAnalytics {
 public:
  DASHERS_COMPONENT(AppEventsSender, EventSenderAnalytics)
  void TrackLevelStart(const Data::Analytics::LevelAnalyticsData& data) override;
  void TrackLevelFinish(const Data::Analytics::LevelAnalyticsData& data) override;
};

}  // namespace Analytics::Integration
