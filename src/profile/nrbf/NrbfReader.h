#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "profile/nrbf/NrbfGraph.h"

namespace Profile::Nrbf {

// Parses an MS-NRBF stream into a Graph. The bytes are untrusted: every
// length and count is checked against the bytes left and against the limits
// below, unknown or untyped records are refused, and so are dangling
// references and bytes after the message end. Failures throw NrbfError.
class NrbfReader {
 public:
  struct Limits {
    std::size_t maxObjects = 1 << 16;
    std::size_t maxValues = 1 << 20;  // members and array elements together
    std::int32_t maxArrayLength = 1 << 20;
    std::int32_t maxMembers = 1024;  // per class
    int maxDepth = 32;               // nesting of inline records
  };

  static Graph Parse(std::span<const std::uint8_t> bytes);
  static Graph Parse(std::span<const std::uint8_t> bytes, const Limits& limits);
};

}  // namespace Profile::Nrbf
