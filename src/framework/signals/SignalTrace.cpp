/*
 * Holds the one shared tracer and keeps the active flag in step with it.
 */
#include "framework/signals/SignalTrace.h"

namespace SignalsFramework {
namespace {
SignalTrace::Tracer& Current() {
  static SignalTrace::Tracer tracer;
  return tracer;
}
}  // namespace

void SignalTrace::Install(Tracer tracer) {
  Current() = std::move(tracer);
  // Read back from the stored function, so installing an empty one leaves tracing off.
  s_active = static_cast<bool>(Current());
}

void SignalTrace::Uninstall() {
  Current() = nullptr;
  s_active = false;
}

void SignalTrace::Emit(std::string_view name, const std::string& summary) {
  // Calling an empty std::function would throw.
  if (Current()) Current()(name, summary);
}

}  // namespace SignalsFramework
