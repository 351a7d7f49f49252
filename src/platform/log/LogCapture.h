#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/log/Log.h"

namespace Platform {

// Records every log line written while it is alive (tests read them).
class LogCapture {
 public:
  struct Entry {
    LogLevel level;
    std::string text;
  };

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Entry>& Entries() const { return _entries; }
  int Count(LogLevel level) const;
  // Number of lines of the level that contain the text.
  int Count(LogLevel level, std::string_view contains) const;
  bool Contains(std::string_view text) const;
  void Clear() { _entries.clear(); }

  void Record(LogLevel level, std::string_view text) { _entries.push_back({level, std::string(text)}); }

 private:
  std::vector<Entry> _entries;
};

}  // namespace Platform
