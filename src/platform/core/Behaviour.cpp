/*
 * Keeps a component's enabled flag in step with its hooks and starts routines with the component
 * as owner, so that its destructor can stop them.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace Platform {

Behaviour::~Behaviour() { RoutineRunner::StopAllOf(this); }

void Behaviour::SetEnabled(bool value) {
  if (_enabled == value) return;
  _enabled = value;
  GameObject& go = gameObject();
  go.transform().Touch();
  // Only the flag changes here; RunAwakeAndEnable reads it when it next runs.
  if (!go.activeInHierarchy() || go.scene().IsConstructing()) return;
  if (value) {
    go.RunAwakeAndEnable(*this);
  } else if (_onEnableCalled) {
    // Cleared first, so an OnDisable that deactivates the object is not called again from
    // Deactivate.
    _onEnableCalled = false;
    OnDisable();
  }
}

RoutineHandle Behaviour::StartRoutine(Routine routine, RoutinePhase phase) {
  // As engines do: an inactive object cannot start routines.
  if (!gameObject().activeInHierarchy() || IsDestroyed()) return {};
  return RoutineRunner::Start(std::move(routine), phase, this);
}

void Behaviour::StopRoutine(RoutineHandle handle) {
  if (handle.entry && handle.entry->owner == this) RoutineRunner::Stop(handle);
}

void Behaviour::StopAllRoutines() { RoutineRunner::StopAllOf(this); }

}  // namespace Platform
