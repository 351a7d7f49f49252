#pragma once

namespace UpdateSys {

// Common marker of every update interface.
class IAnyUpdatable {
 public:
  virtual ~IAnyUpdatable() = default;
};

}  // namespace UpdateSys
