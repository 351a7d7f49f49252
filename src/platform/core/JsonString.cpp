/*
 * Appends text as a quoted JSON string, escaping quotes, backslashes and control characters and
 * copying other bytes unchanged.
 */
#include "platform/core/JsonString.h"

#include <cstdio>

namespace Platform {

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // Unsigned, so UTF-8 bytes from 0x80 up do not look negative and get escaped.
        if (static_cast<unsigned char>(c) < 0x20) {
          char code[8];
          std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(c));
          out += code;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

}  // namespace Platform
