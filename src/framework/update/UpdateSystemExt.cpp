/*
 * Gives the game one place to register for updates, forwarding to UpdateSystem or, for ticks, to
 * TickUpdateSystem. The StartAll and StopAll calls find out at run time which update interfaces an
 * object implements and handle each in turn. No state is kept here.
 */
#include "framework/update/UpdateSystemExt.h"

#include "framework/update/TickUpdateSystem.h"
#include "framework/update/UpdateSystem.h"
#include "platform/core/Component.h"

namespace UpdateSys {

void UpdateSystemExt::StartUpdate(IUpdatable* e) { UpdateSystem::StartUpdate(e); }
void UpdateSystemExt::StopUpdate(IUpdatable* e) { UpdateSystem::StopUpdate(e); }
void UpdateSystemExt::StartFixedUpdate(IFixedUpdatable* e) { UpdateSystem::StartFixedUpdate(e); }
void UpdateSystemExt::StopFixedUpdate(IFixedUpdatable* e) { UpdateSystem::StopFixedUpdate(e); }
void UpdateSystemExt::StartLateUpdate(ILateUpdatable* e) { UpdateSystem::StartLateUpdate(e); }
void UpdateSystemExt::StopLateUpdate(ILateUpdatable* e) { UpdateSystem::StopLateUpdate(e); }
void UpdateSystemExt::StartSecondUpdate(ISecondUpdatable* e) { UpdateSystem::StartSecondUpdate(e); }
void UpdateSystemExt::StopSecondUpdate(ISecondUpdatable* e) { UpdateSystem::StopSecondUpdate(e); }
void UpdateSystemExt::StartTickUpdate(ITickUpdatable* e) { TickUpdateSystem::StartTickUpdate(e); }
void UpdateSystemExt::StopTickUpdate(ITickUpdatable* e) { TickUpdateSystem::StopTickUpdate(e); }

// IAnyUpdatable is a virtual base, so only dynamic_cast can go down from it. Each cast that fails
// gives null and is skipped; a null element therefore registers nothing.
void UpdateSystemExt::StartAllUpdates(IAnyUpdatable* element) {
  if (auto* u = dynamic_cast<IUpdatable*>(element)) StartUpdate(u);
  if (auto* s = dynamic_cast<ISecondUpdatable*>(element)) StartSecondUpdate(s);
  if (auto* f = dynamic_cast<IFixedUpdatable*>(element)) StartFixedUpdate(f);
  if (auto* l = dynamic_cast<ILateUpdatable*>(element)) StartLateUpdate(l);
  if (auto* t = dynamic_cast<ITickUpdatable*>(element)) StartTickUpdate(t);
}

// Must test the same interfaces as the matching start, or an object would stay registered for the
// one left out.
void UpdateSystemExt::StopAllUpdates(IAnyUpdatable* element) {
  if (auto* u = dynamic_cast<IUpdatable*>(element)) StopUpdate(u);
  if (auto* s = dynamic_cast<ISecondUpdatable*>(element)) StopSecondUpdate(s);
  if (auto* f = dynamic_cast<IFixedUpdatable*>(element)) StopFixedUpdate(f);
  if (auto* l = dynamic_cast<ILateUpdatable*>(element)) StopLateUpdate(l);
  if (auto* t = dynamic_cast<ITickUpdatable*>(element)) StopTickUpdate(t);
}

// Component is unrelated to the update interfaces here, so these casts go across the object's
// class hierarchy. Second and tick updates are left out and need their own Start calls.
void UpdateSystemExt::StartAllUpdates(Platform::Component& component) {
  if (auto* u = dynamic_cast<IUpdatable*>(&component)) StartUpdate(u);
  if (auto* f = dynamic_cast<IFixedUpdatable*>(&component)) StartFixedUpdate(f);
  if (auto* l = dynamic_cast<ILateUpdatable*>(&component)) StartLateUpdate(l);
}

// An object started through the pointer overload keeps its second and tick registrations after
// this call; stop it through the pointer overload too.
void UpdateSystemExt::StopAllUpdates(Platform::Component& component) {
  if (auto* u = dynamic_cast<IUpdatable*>(&component)) StopUpdate(u);
  if (auto* f = dynamic_cast<IFixedUpdatable*>(&component)) StopFixedUpdate(f);
  if (auto* l = dynamic_cast<ILateUpdatable*>(&component)) StopLateUpdate(l);
}

}  // namespace UpdateSys
