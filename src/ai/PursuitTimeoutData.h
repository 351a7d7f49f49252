#pragma once

namespace Data::Contracts {
class ITargetable;
}

namespace AI {

// A target the brain has given up on, with the seconds left until it may be
// chased again.
struct PursuitTimeoutData {
  Data::Contracts::ITargetable* Target = nullptr;
  float Timeout = 0.f;
};

}  // namespace AI
