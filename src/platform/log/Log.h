#pragma once
#include <string_view>

namespace Platform {

enum class LogLevel { Info, Warning, Error };

// The engine log. Messages go to the console and to any capture that is open.
class Log {
 public:
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);
  // Silences console output (captures still see everything); used by tests
  // and benchmarks that provoke errors on purpose.
  static void SetConsoleEnabled(bool enabled);
};

}  // namespace Platform
