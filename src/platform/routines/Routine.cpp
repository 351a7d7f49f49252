/*
 * Runs coroutines phase by phase and recycles their memory. Each routine has an entry holding its
 * wait and the coroutine to resume: Start runs it at once, and Step later resumes those whose wait
 * is over. Awaiters write the next wait into the entry, or point it at a child or parent coroutine
 * for Resume to go on with. Finishing only marks an entry, so lists can be walked while routines
 * stop; Reap destroys the frames and belongs between steps.
 */
#include "platform/routines/Routine.h"

#include <algorithm>
#include <array>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/log/Log.h"

namespace Platform {
namespace {

// Size-classed free lists for coroutine frames.
class FramePool {
 public:
  static constexpr std::size_t kClass = 64;
  static constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are pooled

  void* Take(std::size_t size) {
    // Rounds up to 64-byte classes: 100 bytes gives (100 + 63) / 64 = 2, a block of 128. The
    // largest pooled class is 31, 1984 bytes.
    std::size_t c = (size + kClass - 1) / kClass;
    if (c >= kClasses) return ::operator new(size);
    auto& list = _free[c];
    if (!list.empty()) {
      void* p = list.back();
      list.pop_back();
      return p;
    }
    // Room for every frame of the class to come back, made now while a
    // frame is being made anyway: returning one never allocates.
    if (list.capacity() < ++_made[c]) list.reserve(std::max<std::size_t>(_made[c], 2 * list.capacity()));
    return ::operator new(c* kClass);
  }
  void Give(void* p, std::size_t size) {
    std::size_t c = (size + kClass - 1) / kClass;
    if (c >= kClasses) {
      ::operator delete(p);
      return;
    }
    _free[c].push_back(p);
  }
  ~FramePool() {
    for (auto& list : _free)
      for (void* p : list) ::operator delete(p);
  }

 private:
  std::array<std::vector<void*>, kClasses> _free;
  std::array<std::size_t, kClasses> _made{};  // frames of each class ever made
};

FramePool& Frames() {
  static FramePool pool;
  return pool;
}

struct RunnerState {
  // Owns the entries for good: handles and lists keep raw pointers, which stay valid as the vector
  // grows, and a finished entry is reused under a new serial.
  std::vector<std::unique_ptr<RoutineEntry>> storage;
  std::vector<RoutineEntry*> freeEntries;
  std::array<std::vector<RoutineEntry*>, 3> phases;
  std::vector<RoutineEntry*> moving;  // entries changing phase after a step
  std::uint64_t nextSerial = 0;
  std::uint64_t fixedSteps = 0;
  bool anyFinished = false;
};

RunnerState& State() {
  static RunnerState state;
  return state;
}

std::vector<RoutineEntry*>& PhaseList(RoutinePhase p) { return State().phases[static_cast<std::size_t>(p)]; }

RoutineEntry* TakeEntry() {
  auto& s = State();
  if (s.freeEntries.empty()) {
    s.storage.push_back(std::make_unique<RoutineEntry>());
    return s.storage.back().get();
  }
  RoutineEntry* e = s.freeEntries.back();
  s.freeEntries.pop_back();
  return e;
}

// Only marks the entry, as its coroutine may be running right now; Reap frees the frames.
void Finish(RoutineEntry* e) {
  e->finished = true;
  e->owner = nullptr;
  State().anyFinished = true;
}

// Counts the wait down as it tests it, so it may be called just once per step.
bool WaitSatisfied(RoutineEntry& e, float scaledDelta, float unscaledDelta) {
  auto& w = e.wait;
  switch (w.kind) {
    case RoutineWait::Kind::None: return true;
    case RoutineWait::Kind::Frames: return --w.frames <= 0;
    // The tolerance keeps rounding in the repeated subtraction from costing an extra step.
    case RoutineWait::Kind::ScaledSeconds: w.seconds -= scaledDelta; return w.seconds <= 1e-6f;
    case RoutineWait::Kind::RealSeconds: w.seconds -= unscaledDelta; return w.seconds <= 1e-6f;
    case RoutineWait::Kind::Until: return w.until && w.until();
  }
  return true;
}

void Resume(RoutineEntry& e) {
  e.wait.kind = RoutineWait::Kind::None;
  e.wait.until = nullptr;
  e.running = true;
  // A coroutine that starts or ends a child sets handOver and a new current, and the loop goes on
  // with that one. Resuming from here, not from inside the awaiter, keeps long chains from piling
  // up on the call stack.
  do {
    e.handOver = false;
    e.current.resume();
  } while (e.handOver);
  e.running = false;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) { return Frames().Take(size); }
void Routine::promise_type::operator delete(void* p, std::size_t size) { Frames().Give(p, size); }

void Routine::promise_type::FinalAwaiter::await_suspend(Coro::coroutine_handle<promise_type> h) noexcept {
  auto& p = h.promise();
  // After an exception the entry is already finished, so a failed child does not wake its parent.
  if (p.parent && !p.entry->finished) {
    p.entry->current = p.parent;
    p.entry->handOver = true;
    return;
  }
  if (!p.parent) Finish(p.entry);
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& ex) {
    Log::Error(std::string("[Routine] Unhandled ex:: ") + ex.what());
  } catch (...) {
    Log::Error("[Routine] Unhandled ex:: unknown exception");
  }
  // The whole chain ends: the entry is finished and its frames are reaped.
  Finish(entry);
}

// The child shares its parent's entry, so its waits and a Stop act on the whole chain.
void Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
  auto& cp = child.promise();
  cp.entry = parent.promise().entry;
  cp.parent = parent;
  cp.entry->current = child;
  cp.entry->handOver = true;
}

bool RoutineHandle::IsRunning() const { return entry && entry->serial == serial && !entry->finished; }

RoutineHandle RoutineRunner::Run(Routine routine, RoutinePhase phase) {
  return Start(std::move(routine), phase, nullptr);
}

RoutineHandle RoutineRunner::Start(Routine routine, RoutinePhase phase, Behaviour* owner) {
  if (!routine.Valid()) return {};
  auto& s = State();
  RoutineEntry* e = TakeEntry();
  e->root = routine.Release();
  e->current = e->root;
  e->owner = owner;
  e->phase = e->nextPhase = phase;
  e->wait = {};
  e->serial = ++s.nextSerial;
  e->finished = false;
  e->handOver = false;
  e->startFrame = Time::frameCount();
  e->startFixedStep = s.fixedSteps;
  e->root.promise().entry = e;
  // Listed before it runs, so Reap can find it even if it ends before its first wait.
  PhaseList(phase).push_back(e);
  RoutineHandle handle{e, e->serial};
  // Runs at once up to its first wait.
  Resume(*e);
  return handle;
}

void RoutineRunner::Stop(RoutineHandle handle) {
  if (!handle.IsRunning()) return;
  Finish(handle.entry);
}

void RoutineRunner::StopAllOf(const Behaviour* owner) {
  // Null is the owner of routines begun with Run, which must not be stopped here.
  if (!owner) return;
  for (auto& list : State().phases)
    for (RoutineEntry* e : list)
      if (e->owner == owner && !e->finished) Finish(e);
}

void RoutineRunner::Step(RoutinePhase phase, float scaledDelta, float unscaledDelta) {
  auto& s = State();
  auto& list = PhaseList(phase);
  const std::size_t count = list.size();  // routines started during the step wait for the next one
  // Walks by index, because a resumed routine may start others and make the vector reallocate.
  for (std::size_t i = 0; i < count; ++i) {
    RoutineEntry* e = list[i];
    if (e->finished || e->phase != phase) continue;
    // Whatever it waits for, its first wait counts from the next step.
    if (phase == RoutinePhase::Fixed ? e->startFixedStep == s.fixedSteps : e->startFrame == Time::frameCount())
      continue;
    if (!WaitSatisfied(*e, scaledDelta, unscaledDelta)) continue;
    Resume(*e);
    // Moved after the loop, since erasing now would shift the entries still to be visited.
    if (!e->finished && e->nextPhase != e->phase) s.moving.push_back(e);
  }
  for (RoutineEntry* e : s.moving) {
    auto& from = PhaseList(e->phase);
    from.erase(std::find(from.begin(), from.end(), e));
    e->phase = e->nextPhase;
    PhaseList(e->phase).push_back(e);
  }
  s.moving.clear();
}

// Needed before each fixed step: Step holds back routines whose startFixedStep equals this count.
void RoutineRunner::BeginFixedStep() { ++State().fixedSteps; }

void RoutineRunner::Reap() {
  auto& s = State();
  if (!s.anyFinished) return;
  // Cleared first, so that the walk can set it again for a routine still running.
  s.anyFinished = false;
  for (auto& list : s.phases) {
    auto it = std::remove_if(list.begin(), list.end(), [&](RoutineEntry* e) {
      if (!e->finished) return false;
      if (e->running) {
        s.anyFinished = true;  // stopped itself mid-step; reap it next time
        return false;
      }
      e->root.destroy();  // destroys the children it still holds, too
      e->root = {};
      e->current = {};
      e->wait.until = nullptr;
      s.freeEntries.push_back(e);
      return true;
    });
    list.erase(it, list.end());
  }
}

std::size_t RoutineRunner::ActiveCount() {
  std::size_t n = 0;
  for (auto& list : State().phases)
    for (RoutineEntry* e : list) n += e->finished ? 0 : 1;
  return n;
}

// nextSerial is not set back, so handles from before the reset never match a reused entry.
void RoutineRunner::Reset() {
  auto& s = State();
  for (auto& list : s.phases)
    for (RoutineEntry* e : list) e->finished = true;
  s.anyFinished = true;
  Reap();
}

}  // namespace Platform
