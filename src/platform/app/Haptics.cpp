/*
 * Keeps one process-wide switch, pulse count and host handler in a function-local static, built on
 * first use. The reset hook registered with Engine restores the switch and the count but carries
 * the handler over.
 */
#include "platform/app/Haptics.h"

#include "platform/host/Engine.h"

namespace Platform {
namespace {
struct HapticsState {
  bool enabled = true;
  int pulses = 0;
  std::function<void()> handler;
};
HapticsState& TheHaptics() {
  static HapticsState s;
  return s;
}
const bool hapticsRegistered = Engine::RegisterReset([] { Haptics::Reset(); });
}  // namespace

bool Haptics::enabled() { return TheHaptics().enabled; }
void Haptics::SetEnabled(bool on) { TheHaptics().enabled = on; }
void Haptics::MediumPulse() {
  if (!TheHaptics().enabled) return;
  // Counted before the handler is checked, so a pulse counts even when no device is plugged in.
  ++TheHaptics().pulses;
  if (TheHaptics().handler) TheHaptics().handler();
}
int Haptics::pulseCount() { return TheHaptics().pulses; }
void Haptics::SetPulseHandler(std::function<void()> handler) { TheHaptics().handler = std::move(handler); }
void Haptics::Reset() {
  auto handler = std::move(TheHaptics().handler);  // the device belongs to the host, not to one engine
  TheHaptics() = HapticsState{};
  TheHaptics().handler = std::move(handler);
  (void)hapticsRegistered;
}

}  // namespace Platform
