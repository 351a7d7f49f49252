#pragma once
#include <functional>

namespace Platform {

// The haptics plugin: a global on switch and a medium pulse. Pulses are
// counted (tests and the autopilot read the count); a host with a rumble
// device plugs it in through SetPulseHandler.
class Haptics {
 public:
  static bool enabled();
  static void SetEnabled(bool on);
  // One medium pulse; nothing happens while the switch is off.
  static void MediumPulse();
  static int pulseCount();
  static void SetPulseHandler(std::function<void()> handler);
  static void Reset();
};

}  // namespace Platform
