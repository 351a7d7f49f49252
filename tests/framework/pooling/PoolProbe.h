#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/pooling/PooledBehaviour.h"
#include "framework/pooling/PoolingExt.h"
#include "platform/core/GameObject.h"

namespace PoolingTests {

// A pooled element that records what the pool does to it.
class Probe : public Pooling::PooledBehaviour {
 public:
  DASHERS_COMPONENT(Probe, Pooling::PooledBehaviour)
  static inline int built = 0;
  static inline std::vector<std::string> decommissionLog;

  int commissions = 0;
  int returns = 0;
  bool available = false;     // what IsAvailable reports
  bool returnsItself = true;  // false: deactivates but never comes back
  bool throwOnDecommission = false;
  bool throwsNonStandard = false;  // what it throws then: an int instead of a std::exception

  bool IsAvailable() const override { return available; }
  void Commission() override {
    ++commissions;
    gameObject().SetActive(true);
  }
  void Decommission() override {
    if (!IsCommissioned()) return;
    decommissionLog.push_back(gameObject().name());
    if (throwOnDecommission && throwsNonStandard) throw 42;
    if (throwOnDecommission) throw std::runtime_error("probe refused");
    gameObject().SetActive(false);
    if (!returnsItself) return;
    ++returns;
    Pooling::PoolingExt::ReturnToPool(this);
  }
};

}  // namespace PoolingTests
