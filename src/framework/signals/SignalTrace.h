#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace SignalsFramework {

// Optional observer of every named signal fired (the game's --trace).
// Describing payloads costs only while a tracer is installed.
class SignalTrace {
 public:
  using Tracer = std::function<void(std::string_view signalName, const std::string& payloadSummary)>;
  static void Install(Tracer tracer);
  static void Uninstall();
  static bool Active() { return s_active; }
  static void Emit(std::string_view name, const std::string& summary);

 private:
  static inline bool s_active = false;
};

}  // namespace SignalsFramework
