#pragma once
#include <functional>
#include <utility>

#include "platform/routines/Routine.h"

namespace Platform {

// Resumes at the next step of the routine's phase.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto& w = h.promise().entry->wait;
    w.kind = RoutineWait::Kind::Frames;
    w.frames = 1;
  }
  void await_resume() const noexcept {}
};

// Resumes after `n` steps of the routine's phase (none when n <= 0).
struct WaitFrames {
  int n;
  bool await_ready() const noexcept { return n <= 0; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto& w = h.promise().entry->wait;
    w.kind = RoutineWait::Kind::Frames;
    w.frames = n;
  }
  void await_resume() const noexcept {}
};

// Resumes at the next fixed step; the routine runs in the fixed phase from then on.
struct NextFixedStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto* e = h.promise().entry;
    e->wait.kind = RoutineWait::Kind::Frames;
    e->wait.frames = 1;
    e->nextPhase = RoutinePhase::Fixed;
  }
  void await_resume() const noexcept {}
};

// Resumes once `seconds` of scaled game time have passed; stands still at time scale 0.
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto& w = h.promise().entry->wait;
    w.kind = RoutineWait::Kind::ScaledSeconds;
    w.seconds = seconds;
  }
  void await_resume() const noexcept {}
};

// Resumes once `seconds` of unscaled time have passed.
struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto& w = h.promise().entry->wait;
    w.kind = RoutineWait::Kind::RealSeconds;
    w.seconds = seconds;
  }
  void await_resume() const noexcept {}
};

// Resumes at the first step at which the predicate holds.
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(Routine::Handle h) {
    auto& w = h.promise().entry->wait;
    w.kind = RoutineWait::Kind::Until;
    w.until = std::move(predicate);
  }
  void await_resume() const noexcept {}
};

}  // namespace Platform
