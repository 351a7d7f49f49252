/*
 * Hooks into the signal trace and appends one JSON object per line to a file, from Open() until
 * Close().
 */
#include "app/TraceWriter.h"

#include <cstdio>

#include "framework/signals/SignalTrace.h"
#include "platform/core/JsonString.h"
#include "platform/core/Time.h"

namespace App {

bool TraceWriter::Open(const std::string& path) {
  _out.open(path, std::ios::trunc);
  if (!_out) return false;
  SignalsFramework::SignalTrace::Install([this](std::string_view name, const std::string& summary) {
    _line.clear();
    char head[64];
    std::snprintf(head, sizeof head, "{\"frame\":%d,\"time\":%.4f,\"signal\":", Platform::Time::frameCount(),
                  static_cast<double>(Platform::Time::time()));
    _line += head;
    // Appended as a JSON string, so quotes in a name cannot break the line.
    Platform::AppendJsonString(_line, name);
    _line += ",\"payload\":";
    Platform::AppendJsonString(_line, summary);
    _line += "}\n";
    _out << _line;
  });
  return true;
}

void TraceWriter::Close() {
  if (!_out.is_open()) return;
  // Uninstalled before the file closes, because the handler writes to it through this.
  SignalsFramework::SignalTrace::Uninstall();
  _out.flush();
  _out.close();
}

}  // namespace App
