#pragma once
#include "framework/update/IAnyUpdatable.h"
#include "framework/update/IFixedUpdatable.h"
#include "framework/update/ILateUpdatable.h"
#include "framework/update/ISecondUpdatable.h"
#include "framework/update/ITickUpdatable.h"
#include "framework/update/IUpdatable.h"

namespace Platform {
class Component;
}

namespace UpdateSys {

// What the rest of the game calls to register for updates.
class UpdateSystemExt {
 public:
  static void StartUpdate(IUpdatable* e);
  static void StopUpdate(IUpdatable* e);
  static void StartFixedUpdate(IFixedUpdatable* e);
  static void StopFixedUpdate(IFixedUpdatable* e);
  static void StartLateUpdate(ILateUpdatable* e);
  static void StopLateUpdate(ILateUpdatable* e);
  static void StartSecondUpdate(ISecondUpdatable* e);
  static void StopSecondUpdate(ISecondUpdatable* e);
  static void StartTickUpdate(ITickUpdatable* e);
  static void StopTickUpdate(ITickUpdatable* e);

  // Every interface the object implements: update, second, fixed, late, tick.
  static void StartAllUpdates(IAnyUpdatable* element);
  static void StopAllUpdates(IAnyUpdatable* element);
  // For any component: only update, fixed and late.
  static void StartAllUpdates(Platform::Component& component);
  static void StopAllUpdates(Platform::Component& component);
};

}  // namespace UpdateSys
