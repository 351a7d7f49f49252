#include "app/TraceWriter.h"

#include <cstdio>

#include "framework/signals/SignalTrace.h"
#include "platform/core/Time.h"

namespace App {
namespace {
void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}
}  // namespace

bool TraceWriter::Open(const std::string& path) {
  _out.open(path, std::ios::trunc);
  if (!_out) return false;
  SignalsFramework::SignalTrace::Install([this](std::string_view name, const std::string& summary) {
    _line.clear();
    char head[64];
    std::snprintf(head, sizeof head, "{\"frame\":%d,\"time\":%.4f,\"signal\":", Platform::Time::frameCount(),
                  static_cast<double>(Platform::Time::time()));
    _line += head;
    AppendJsonString(_line, name);
    _line += ",\"payload\":";
    AppendJsonString(_line, summary);
    _line += "}\n";
    _out << _line;
  });
  return true;
}

void TraceWriter::Close() {
  if (!_out.is_open()) return;
  SignalsFramework::SignalTrace::Uninstall();
  _out.flush();
  _out.close();
}

}  // namespace App
