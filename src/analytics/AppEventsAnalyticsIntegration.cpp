/*
 * Forwards the call to the platform's app-events service and keeps no state itself.
 */
#include "analytics/AppEventsAnalyticsIntegration.h"

#include "platform/analytics/AppEvents.h"

namespace Analytics::Integration {

void AppEventsAnalyticsIntegration::Initialize() { Platform::AppEvents::Initialize(); }

}  // namespace Analytics::Integration
