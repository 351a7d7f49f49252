#pragma once
#include <string>
#include <string_view>

namespace Platform {

// Appends the text as a quoted JSON string, escaping what JSON requires.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace Platform
