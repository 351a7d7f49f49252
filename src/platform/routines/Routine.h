#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/routines/Coroutine.h"

namespace Platform {

class Behaviour;
struct RoutineEntry;

// The phase of the frame loop in which a routine is resumed.
enum class RoutinePhase { Frame, Fixed, Late };

// A stepwise routine written as a C++20 coroutine. It does nothing until it is
// started (by a Behaviour, or handed to a phase's runner); it then runs up to
// its first wait at once. Routines can await other routines: the hand-over
// between a parent and its child goes back through the runner (a trampoline),
// so it needs no tail calls and a finished child is never destroyed while its
// own frame is still on the stack.
class Routine {
 public:
  struct promise_type {
    RoutineEntry* entry = nullptr;    // the runner slot driving this chain
    Coro::coroutine_handle<> parent;  // the routine awaiting this one
    Routine get_return_object() { return Routine(Coro::coroutine_handle<promise_type>::from_promise(*this)); }
    Coro::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      void await_suspend(Coro::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    // Frames come from a free list, so starting routines in play allocates
    // nothing once the list is warm.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
  };
  using Handle = Coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : _handle(h) {}
  Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      _handle = std::exchange(o._handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(_handle); }
  Handle Release() { return std::exchange(_handle, {}); }

  // Awaiting a routine runs it as a child; the parent resumes when it ends.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    void await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() & noexcept { return {_handle}; }
  ChildAwaiter operator co_await() && noexcept { return {_handle}; }

 private:
  void Reset() {
    if (_handle) _handle.destroy();
    _handle = {};
  }
  Handle _handle;
};

// Identifies a started routine; stale handles are harmless.
struct RoutineHandle {
  RoutineEntry* entry = nullptr;
  std::uint64_t serial = 0;
  bool IsRunning() const;
};

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, Frames, ScaledSeconds, RealSeconds, Until };
  Kind kind = Kind::None;
  int frames = 0;
  float seconds = 0.f;
  std::function<bool()> until;
};

// Runner slot of one started routine chain.
struct RoutineEntry {
  Routine::Handle root;
  Coro::coroutine_handle<> current;  // innermost routine of the chain
  bool handOver = false;             // current changed: the runner resumes it next
  Behaviour* owner = nullptr;
  RoutinePhase phase = RoutinePhase::Frame;
  RoutinePhase nextPhase = RoutinePhase::Frame;
  RoutineWait wait;
  std::uint64_t serial = 0;
  int startFrame = -1;               // a routine never resumes in the frame it started in
  std::uint64_t startFixedStep = 0;  // nor in the fixed step it started in
  bool finished = false;
  bool running = false;
};

// The frame, fixed and late runners. The frame loop steps each phase once per
// frame (the fixed one once per fixed step).
class RoutineRunner {
 public:
  // Starts a routine not owned by any component (framework services).
  static RoutineHandle Run(Routine routine, RoutinePhase phase = RoutinePhase::Frame);
  static RoutineHandle Start(Routine routine, RoutinePhase phase, Behaviour* owner);
  static void Stop(RoutineHandle handle);
  static void StopAllOf(const Behaviour* owner);
  static void Step(RoutinePhase phase, float scaledDelta, float unscaledDelta);
  // Marks the start of a fixed step (before that step's fixed updates run).
  static void BeginFixedStep();
  // Frees the frames of finished and stopped routines (end of frame).
  static void Reap();
  static std::size_t ActiveCount();
  static void Reset();
};

}  // namespace Platform
