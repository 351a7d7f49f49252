#pragma once
#include "platform/core/Behaviour.h"

namespace Profile {
struct StatsData;
}

namespace StatsTracking {

// Keeps the profile's kill statistics: the kills of the current match and
// the best of any match, changed in place so they are saved with the profile.
class StatsTracker : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(StatsTracker, Platform::Behaviour)

 private:
 protected:
  void Awake() override;

 private:
  Profile::StatsData* _stats = nullptr;
};

}  // namespace StatsTracking
