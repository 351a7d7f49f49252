#include "analytics/AppEventsSender.h"

#include "analytics/AppEventsAnalyticsIntegration.h"
#include "platform/analytics/AppEvents.h"
#include "platform/host/StartupHooks.h"

namespace Analytics::Integration {
namespace {
// The hook lives with the sender: a game that links the sender starts the
// service it sends to.
const bool kHook = Platform::StartupHooks::Register(Platform::StartupPhase::AfterSceneLoad, 4,
                                                    "AppEventsAnalyticsIntegration.Initialize",
                                                    [] { AppEventsAnalyticsIntegration::Initialize(); });
}  // namespace

void AppEventsSender::TrackLevelStart(const Data::Analytics::LevelAnalyticsData& data) {
  (void)kHook;
  Buffer buffer;
  FillLevelAnalyticsBuffer(buffer, data);
  Platform::AppEvents::LogEvent(E_LevelStart, buffer.Entries());
}

void AppEventsSender::TrackLevelFinish(const Data::Analytics::LevelAnalyticsData& data) {
  Buffer buffer;
  FillLevelFinishAnalyticsBuffer(buffer, data);
  Platform::AppEvents::LogEvent(E_LevelFinish, buffer.Entries());
}

}  // namespace Analytics::Integration
