#pragma once
#include "platform/core/Component.h"
#include "platform/routines/Routine.h"

namespace Platform {

// A component with an enabled switch that can run routines. Its routines stop
// when it is destroyed or its object is deactivated.
class Behaviour : public Component {
 public:
  DASHERS_COMPONENT(Behaviour, Component)
  ~Behaviour() override;

  bool enabled() const override { return _enabled; }
  void SetEnabled(bool value);

  RoutineHandle StartRoutine(Routine routine, RoutinePhase phase = RoutinePhase::Frame);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

 private:
  bool _enabled = true;
};

}  // namespace Platform
