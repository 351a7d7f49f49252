#pragma once
#include "closed_space/RealObject.h"

namespace ClosedSpace {

// The real side of a tower's figure; its copies are FakeLeaders.
class RealLeader : public RealObject {
 public:
  DASHERS_COMPONENT(RealLeader, RealObject)

 private:
};

}  // namespace ClosedSpace
