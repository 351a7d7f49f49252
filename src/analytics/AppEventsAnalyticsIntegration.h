#pragma once

namespace Analytics::Integration {

// Starts the app-events analytics service (no callbacks). The engine runs it
// once, after the first scene has loaded.
class AppEventsAnalyticsIntegration {
 public:
  static void Initialize();
};

}  // namespace Analytics::Integration
