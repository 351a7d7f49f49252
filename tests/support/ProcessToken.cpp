/*
 * Draws 64 random bits on the first call and returns the same text from then on.
 */
#include "support/ProcessToken.h"

#include <cstdio>
#include <random>

namespace TestSupport {

const std::string& ProcessToken() {
  static const std::string token = [] {
    std::random_device device;
    const unsigned long long bits = (static_cast<unsigned long long>(device()) << 32) ^ device();
    // Sixteen hex digits, zero-padded, plus the terminating null.
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", bits);
    return std::string(text);
  }();
  return token;
}

}  // namespace TestSupport
