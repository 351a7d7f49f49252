#pragma once

namespace Platform {

// The payload of a stream that only says "it happened" (a click, a tick).
struct Unit {
  bool operator==(const Unit&) const = default;
};

}  // namespace Platform
