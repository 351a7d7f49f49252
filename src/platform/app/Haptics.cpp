/*
 * Gates haptic pulses behind a switch, counts them and forwards them to an optional handler. Reset
 * turns the switch on and zeroes the count but keeps the handler.
 */
#include "platform/app/Haptics.h"

#include "platform/host/Engine.h"

namespace Platform {
namespace {
struct State {
  bool enabled = true;
  int pulses = 0;
  std::function<void()> handler;
};
State& S() {
  static State s;
  return s;
}
const bool registered = Engine::RegisterReset([] { Haptics::Reset(); });
}  // namespace

bool Haptics::enabled() { return S().enabled; }
void Haptics::SetEnabled(bool on) { S().enabled = on; }
void Haptics::MediumPulse() {
  if (!S().enabled) return;
  // Counted before the handler runs and also when none is set, so the count works without a
  // device.
  ++S().pulses;
  if (S().handler) S().handler();
}
int Haptics::pulseCount() { return S().pulses; }
void Haptics::SetPulseHandler(std::function<void()> handler) { S().handler = std::move(handler); }
void Haptics::Reset() {
  auto handler = std::move(S().handler);  // the device belongs to the host, not to one engine
  S() = State{};
  S().handler = std::move(handler);
  (void)registered;
}

}  // namespace Platform
