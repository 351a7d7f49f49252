/*
 * Hands each message to every open LogCapture and then, unless silenced, to a coloured spdlog
 * logger on stderr. Captures join a shared list when constructed and leave it when destroyed. The
 * list has no lock and the logger is spdlog's single-threaded kind, so callers must not log or
 * open captures from several threads at once.
 */
#include "platform/log/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <vector>

#include "platform/log/LogCapture.h"

namespace Platform {
namespace {

std::vector<LogCapture*>& Captures() {
  static std::vector<LogCapture*> captures;
  return captures;
}

bool& ConsoleEnabled() {
  static bool enabled = true;
  return enabled;
}

spdlog::logger& Console() {
  // Made once, at the first console message: spdlog registers loggers by name and throws when a
  // name is created twice.
  static std::shared_ptr<spdlog::logger> logger = [] {
    auto l = spdlog::stderr_color_st("dashers");
    l->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    return l;
  }();
  return *logger;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  for (LogCapture* c : Captures()) c->Record(level, message);
  if (!ConsoleEnabled()) return;
  // The message goes in as an argument, not as the format, so braces inside it are printed as they
  // are.
  switch (level) {
    case LogLevel::Info: Console().info("{}", message); break;
    case LogLevel::Warning: Console().warn("{}", message); break;
    case LogLevel::Error: Console().error("{}", message); break;
  }
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }
void Log::SetConsoleEnabled(bool enabled) { ConsoleEnabled() = enabled; }

LogCapture::LogCapture() { Captures().push_back(this); }
LogCapture::~LogCapture() {
  auto& c = Captures();
  // Removal is by address, so overlapping captures can end in any order.
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

int LogCapture::Count(LogLevel level) const {
  return static_cast<int>(
      std::count_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.level == level; }));
}

int LogCapture::Count(LogLevel level, std::string_view contains) const {
  // An entry counts once however often the text occurs in it, and case matters.
  return static_cast<int>(std::count_if(_entries.begin(), _entries.end(), [&](const Entry& e) {
    return e.level == level && e.text.find(contains) != std::string::npos;
  }));
}

bool LogCapture::Contains(std::string_view text) const {
  return std::any_of(_entries.begin(), _entries.end(),
                     [&](const Entry& e) { return e.text.find(text) != std::string::npos; });
}

}  // namespace Platform
