#pragma once
#include <string>

namespace Utility {

class CoreExt {
 public:
  // The text itself when it is empty or not longer than maxLength, else its
  // first maxLength characters (UTF-8 aware: never cuts a character in two).
  static std::string Truncate(const std::string& text, int maxLength);
};

}  // namespace Utility
