/*
 * Keeps tweens in a pool of slots and moves the running ones forward frame by frame. Make takes a
 * slot, stamps it with a fresh generation and lists it as running; a handle holds just the index
 * and generation, and Get checks both. Step adds the delta to elapsed, then either Goto sets the
 * values for that time or Finish ends the tween. Goto recurses from a sequence into its children,
 * whose times come from the parent. Setters and callbacks can make or kill tweens midway, so Goto
 * and Finish check the slot again afterwards.
 */
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/Weak.h"
#include "platform/host/Engine.h"
#include "platform/log/Log.h"
#include "platform/routines/Awaitables.h"
#include "platform/routines/Routine.h"
#include "platform/ui/RectTransform.h"

namespace Platform {
namespace {

// Slack for rounding, since sums of frame deltas seldom hit an end exactly: 0.999995 s of a 1 s
// tween counts as finished.
constexpr float kEpsilon = 1e-5f;

enum class Kind { Scale, LocalRotation, Rotation, Float, Callback, Sequence };

// The start is in seconds on the parent's timeline; the child's own delay comes on top.
struct Child {
  std::uint32_t index;
  float start;
};

struct Slot {
  std::uint32_t generation = 0;
  bool alive = false;
  Kind kind = Kind::Scale;
  Weak<Transform> target;
  Vector3 fromV{0.f}, toV{0.f};
  Quaternion fromQ = Identity(), toQ = Identity();
  float fromF = 0.f, toF = 0.f;
  std::function<void(float)> setter;
  std::function<void()> callback;  // the step of a Callback slot
  std::function<void()> onComplete;
  float duration = 0.f;
  float delay = 0.f;
  float elapsed = 0.f;
  Ease ease = Ease::OutQuad;
  bool started = false;   // start value taken
  bool finished = false;  // end reached inside a sequence
  bool playing = true;
  bool unscaled = false;
  bool nested = false;
  int parent = -1;
  std::vector<Child> children;  // sequences
  float lastStart = 0.f;        // sequences: where Join places a tween
};

struct Ref {
  std::uint32_t index;
  std::uint32_t generation;
};

struct TweenState {
  std::vector<std::unique_ptr<Slot>> slots;  // stable addresses: callbacks may add tweens
  std::vector<std::uint32_t> freeSlots;
  std::vector<Ref> running;  // top-level tweens, in creation order
  // One counter serves all slots, so a reused slot gets a generation its old handles do not carry.
  std::uint32_t nextGeneration = 1;
  RoutineHandle driver;
};
TweenState& TheTweens() {
  static TweenState s;
  return s;
}

// Resolves a handle, or returns null if it is empty, out of range or from an earlier use of the
// slot. A slot freed at generation 5 and taken again at 9 rejects the old handle.
Slot* Get(std::uint32_t index, std::uint32_t generation) {
  TweenState& s = TheTweens();
  if (generation == 0 || index >= s.slots.size()) return nullptr;
  Slot* slot = s.slots[index].get();
  return slot->alive && slot->generation == generation ? slot : nullptr;
}

Slot& At(std::uint32_t index) { return *TheTweens().slots[index]; }

// Releases a slot and, for a sequence, what is nested in it. Clearing alive first makes a repeated
// call do nothing, so an index enters the free list once per use.
void Free(std::uint32_t index) {
  Slot& s = At(index);
  if (!s.alive) return;
  s.alive = false;
  for (const Child& c : s.children) Free(c.index);
  s.children.clear();
  s.target.Reset();
  // Dropping the functions now lets go of what they captured, rather than holding it until the
  // slot is reused.
  s.setter = nullptr;
  s.callback = nullptr;
  s.onComplete = nullptr;
  TheTweens().freeSlots.push_back(index);
}

// Waits before the first step, so tweens do not move at the moment the driver is started.
Routine Drive() {
  for (;;) {
    co_await NextFrame{};
    Tweens::Step(Time::deltaTime(), Time::unscaledDeltaTime());
  }
}

void EnsureDriver() {
  static const bool registered = Engine::RegisterReset([] { Tweens::Reset(); });
  (void)registered;
  TweenState& s = TheTweens();
  // Without an engine, tweens can still be made and advance through direct calls to Step. A driver
  // that has stopped is replaced by the next Make.
  if (!Engine::HasInstance() || s.driver.IsRunning()) return;
  s.driver = RoutineRunner::Run(Drive(), RoutinePhase::Frame);
}

// Every new slot enters the running list, even one about to be nested; AddChild marks it, and Step
// then skips and drops the entry.
Ref Make(Kind kind, float duration) {
  EnsureDriver();
  TweenState& s = TheTweens();
  std::uint32_t index;
  if (!s.freeSlots.empty()) {
    index = s.freeSlots.back();
    s.freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(s.slots.size());
    s.slots.push_back(std::make_unique<Slot>());
  }
  Slot& slot = At(index);
  std::vector<Child> keep = std::move(slot.children);  // keep the capacity
  keep.clear();
  slot = Slot{};
  slot.children = std::move(keep);
  slot.generation = s.nextGeneration++;
  slot.alive = true;
  slot.kind = kind;
  // Negative and NaN lengths become 0; such a tween ends on the first step that is past its delay.
  slot.duration = duration > 0.f ? duration : 0.f;
  // A sequence's ease bends its whole timeline, so Linear keeps the children at their set times.
  if (kind == Kind::Sequence || kind == Kind::Callback) slot.ease = Ease::Linear;
  s.running.push_back({index, slot.generation});
  return {index, slot.generation};
}

bool TargetGone(const Slot& s) {
  return (s.kind == Kind::Scale || s.kind == Kind::LocalRotation || s.kind == Kind::Rotation) && !s.target;
}

// Puts the tween at local time t (delay excluded), 0 <= t <= duration.
void Goto(std::uint32_t index, float t) {
  // The reference survives added slots, as the vector holds pointers to them, but a callback can
  // still free or reuse the slot behind it.
  Slot& s = At(index);
  switch (s.kind) {
    case Kind::Callback:
      if (!s.finished) {
        // Marked before the call, so coming back here from inside the callback does not run it
        // again.
        s.finished = true;
        if (s.callback) s.callback();
      }
      return;
    case Kind::Sequence: {
      const std::uint32_t generation = s.generation;
      // The ease warps timeline time: in a 2 s sequence with InQuad, t = 1 gives 0.25 * 2 = 0.5 s.
      // A length of 0 skips the division.
      float local = s.duration > 0.f ? Easing::Evaluate(s.ease, t / s.duration) * s.duration : t;
      if (t >= s.duration - kEpsilon) local = s.duration;
      // Index loop and re-fetch: a callback may create tweens (new slots).
      for (std::size_t i = 0; i < s.children.size(); ++i) {
        const Child c = s.children[i];
        Slot& cs = At(c.index);
        // Finished children are passed over, so an ended tween does not overwrite a later one on
        // the same transform.
        if (!cs.alive || cs.finished) continue;
        // With start 1, delay 0.5 and local 2 the child stands at 0.5 s. A negative result means
        // its turn has not come, except that a zero-length child may run up to kEpsilon early.
        float childTime = local - c.start - cs.delay;
        if (childTime < 0.f && !(cs.duration == 0.f && childTime > -kEpsilon)) continue;
        bool end = childTime >= cs.duration - kEpsilon;
        Goto(c.index, end ? cs.duration : childTime);
        if (end) At(c.index).finished = true;
        if (!s.alive || s.generation != generation) return;  // a callback killed the sequence
      }
      return;
    }
    default: break;
  }
  if (TargetGone(s)) return;
  Transform* tr = s.target.Get();
  // Read at first use, not at creation: in "scale to 1.2, then back to 1" the second tween must
  // start from the 1.2 the first one left.
  if (!s.started) {
    s.started = true;
    if (s.kind == Kind::Scale) s.fromV = tr->localScale();
    if (s.kind == Kind::LocalRotation) s.fromQ = tr->localRotation();
    if (s.kind == Kind::Rotation) s.fromQ = tr->rotation();
  }
  // A zero-length tween takes p = 1 and goes straight to its target instead of dividing by zero.
  float p = s.duration > 0.f ? t / s.duration : 1.f;
  float e = p >= 1.f - kEpsilon ? 1.f : Easing::Evaluate(s.ease, p);
  switch (s.kind) {
    // The blend is not clamped, so Back and Elastic can pass the target: from 1 to 2, e = 1.1
    // gives 2.1.
    case Kind::Scale: tr->SetLocalScale(s.fromV + (s.toV - s.fromV) * e); break;
    case Kind::LocalRotation: tr->SetLocalRotation(e >= 1.f ? s.toQ : SlerpUnclamped(s.fromQ, s.toQ, e)); break;
    case Kind::Rotation: tr->SetRotation(e >= 1.f ? s.toQ : SlerpUnclamped(s.fromQ, s.toQ, e)); break;
    case Kind::Float:
      if (s.setter) s.setter(s.fromF + (s.toF - s.fromF) * e);
      break;
    default: break;
  }
}

// Ends a top-level tween at its end: final values, then the callback.
void Finish(std::uint32_t index) {
  Slot& s = At(index);
  std::uint32_t generation = s.generation;
  Goto(index, s.duration);
  // Goto may have run a setter or callback that killed this tween; its completion callback is then
  // not fired.
  Slot* still = Get(index, generation);
  if (!still) return;
  // Moved out first because Free drops it. Inside the callback the handle is already inactive, and
  // a new tween may take this slot.
  std::function<void()> done = std::move(still->onComplete);
  Free(index);
  if (done) done();
}

// Searches nested sequences too. Float and callback tweens hold no target and so match none.
bool Targets(const Slot& s, const Transform* target) {
  if (s.kind == Kind::Sequence) {
    for (const Child& c : s.children)
      if (At(c.index).alive && Targets(At(c.index), target)) return true;
    return false;
  }
  return s.target.Get() == target;
}

// Play, Pause, Complete and Kill resolve through here, so they do nothing on a nested tween, while
// SetEase and the other setters use Get and still reach it.
Slot* TopLevel(std::uint32_t index, std::uint32_t generation) {
  Slot* s = Get(index, generation);
  return s && !s->nested ? s : nullptr;
}

}  // namespace

// ---- Tween handle

bool Tween::IsActive() const { return Get(_index, _generation) != nullptr; }

bool Tween::IsPlaying() const {
  Slot* s = Get(_index, _generation);
  return s && s->playing;
}

float Tween::Duration() const {
  Slot* s = Get(_index, _generation);
  return s ? s->duration : 0.f;
}

float Tween::Elapsed() const {
  Slot* s = Get(_index, _generation);
  return s ? s->elapsed : 0.f;
}

Tween& Tween::SetEase(Ease ease) {
  if (Slot* s = Get(_index, _generation)) s->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (Slot* s = Get(_index, _generation)) s->delay = seconds > 0.f ? seconds : 0.f;
  return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  if (Slot* s = Get(_index, _generation)) s->unscaled = ignoreTimeScale;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (Slot* s = Get(_index, _generation)) s->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::Play() {
  if (Slot* s = TopLevel(_index, _generation)) s->playing = true;
  return *this;
}

Tween& Tween::Pause() {
  if (Slot* s = TopLevel(_index, _generation)) s->playing = false;
  return *this;
}

void Tween::Complete() {
  if (TopLevel(_index, _generation)) Finish(_index);
}

void Tween::Kill(bool complete) {
  if (!TopLevel(_index, _generation)) return;
  if (complete)
    Finish(_index);
  else
    Free(_index);
}

// ---- Sequence

namespace {
void AddChild(std::uint32_t seqIndex, std::uint32_t seqGeneration, std::uint32_t childIndex,
              std::uint32_t childGeneration, float start) {
  Slot* seq = Get(seqIndex, seqGeneration);
  Slot* c = Get(childIndex, childGeneration);
  if (!seq || !c || seq->kind != Kind::Sequence) return;
  if (c == seq || c->nested) {
    Log::Warning(c == seq ? "Sequence:: a sequence cannot hold itself; ignored"
                          : "Sequence:: the tween is in a sequence already; ignored");
    return;
  }
  c->nested = true;
  c->parent = static_cast<int>(seqIndex);
  // Time played before nesting is forgotten; from now on the sequence supplies the time.
  c->elapsed = 0.f;
  seq->children.push_back({childIndex, start});
  seq->lastStart = start;
  // The end moves only if the child reaches past it: in a 2 s sequence, a child at 0.5 with delay
  // 0.5 and length 1.5 makes it 2.5 s. The delay is read now, so set it before adding the tween.
  seq->duration = std::max(seq->duration, start + c->delay + c->duration);
}
}  // namespace

// Starts at the current end: Append 1 s, Join 2 s, Append 0.5 s gives starts 0, 0 and 2 and a
// length of 2.5 s.
Sequence& Sequence::Append(Tween tween) {
  if (Slot* s = Get(_index, _generation)) AddChild(_index, _generation, tween._index, tween._generation, s->duration);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  // Only the end moves; lastStart stays, so a Join after an interval still lands beside the
  // previous tween.
  if (Slot* s = Get(_index, _generation)) s->duration += seconds > 0.f ? seconds : 0.f;
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  Slot* s = Get(_index, _generation);
  if (!s) return *this;
  float at = s->duration;
  Ref r = Make(Kind::Callback, 0.f);
  At(r.index).callback = std::move(callback);
  // This also moves lastStart, so a Join that follows starts together with the callback.
  AddChild(_index, _generation, r.index, r.generation, at);
  return *this;
}

Sequence& Sequence::Join(Tween tween) {
  if (Slot* s = Get(_index, _generation)) AddChild(_index, _generation, tween._index, tween._generation, s->lastStart);
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
  if (Get(_index, _generation))
    AddChild(_index, _generation, tween._index, tween._generation, std::max(atSeconds, 0.f));
  return *this;
}

// ---- Factory and driver

Tween Tweens::Scale(Transform& target, const Vector3& to, float duration) {
  Ref r = Make(Kind::Scale, duration);
  Slot& s = At(r.index);
  s.target = &target;
  s.toV = to;
  return Tween(r.index, r.generation);
}

Tween Tweens::Scale(Transform& target, float to, float duration) { return Scale(target, Vector3(to), duration); }
Tween Tweens::Scale(RectTransform& target, const Vector3& to, float duration) {
  return Scale(target.transform(), to, duration);
}
Tween Tweens::Scale(RectTransform& target, float to, float duration) {
  return Scale(target.transform(), Vector3(to), duration);
}

Tween Tweens::LocalRotateQuaternion(Transform& target, const Quaternion& to, float duration) {
  Ref r = Make(Kind::LocalRotation, duration);
  Slot& s = At(r.index);
  s.target = &target;
  s.toQ = to;
  return Tween(r.index, r.generation);
}

Tween Tweens::LocalRotate(Transform& target, const Vector3& eulerTo, float duration) {
  return LocalRotateQuaternion(target, Euler(eulerTo), duration);
}

Tween Tweens::LocalRotate(RectTransform& target, const Vector3& eulerTo, float duration) {
  return LocalRotateQuaternion(target.transform(), Euler(eulerTo), duration);
}

Tween Tweens::Rotate(Transform& target, const Vector3& eulerTo, float duration) {
  Ref r = Make(Kind::Rotation, duration);
  Slot& s = At(r.index);
  s.target = &target;
  s.toQ = Euler(eulerTo);
  return Tween(r.index, r.generation);
}

Tween Tweens::To(std::function<void(float)> setter, float from, float to, float duration) {
  Ref r = Make(Kind::Float, duration);
  Slot& s = At(r.index);
  s.setter = std::move(setter);
  s.fromF = from;
  s.toF = to;
  // The start value is given, not read from a target, so it counts as taken.
  s.started = true;
  return Tween(r.index, r.generation);
}

Sequence Tweens::MakeSequence() {
  Ref r = Make(Kind::Sequence, 0.f);
  return Sequence(r.index, r.generation);
}

int Tweens::Kill(const Transform& target, bool complete) {
  TweenState& s = TheTweens();
  int n = 0;
  // Nothing is erased here, so when a callback inside Step calls this, the indices of Step's loop
  // stay valid; a later compaction drops the ended entries.
  for (std::size_t i = 0; i < s.running.size(); ++i) {
    Ref ref = s.running[i];
    Slot* slot = Get(ref.index, ref.generation);
    if (!slot || slot->nested || !Targets(*slot, &target)) continue;
    if (complete)
      Finish(ref.index);
    else
      Free(ref.index);
    ++n;
  }
  return n;
}

int Tweens::Complete(const Transform& target) { return Kill(target, true); }

bool Tweens::IsTweening(const Transform& target) {
  for (const Ref& ref : TheTweens().running) {
    Slot* slot = Get(ref.index, ref.generation);
    if (slot && !slot->nested && Targets(*slot, &target)) return true;
  }
  return false;
}

int Tweens::ActiveCount() {
  int n = 0;
  for (const Ref& ref : TheTweens().running) {
    Slot* slot = Get(ref.index, ref.generation);
    n += slot && !slot->nested ? 1 : 0;
  }
  return n;
}

void Tweens::Step(float scaledDelta, float unscaledDelta) {
  TweenState& st = TheTweens();
  const std::size_t count = st.running.size();  // tweens made during the step start next frame
  for (std::size_t i = 0; i < count; ++i) {
    // Copied because a callback may append to the list and move its storage.
    const Ref ref = st.running[i];
    Slot* s = Get(ref.index, ref.generation);
    if (!s || s->nested || !s->playing) continue;
    s->elapsed += s->unscaled ? unscaledDelta : scaledDelta;
    // Time beyond the delay carries over: delay 0.5 and elapsed 0.6 give t = 0.1.
    float t = s->elapsed - s->delay;
    if (t < 0.f) continue;
    if (TargetGone(*s)) {
      Free(ref.index);
      continue;
    }
    if (t >= s->duration - kEpsilon) {
      Finish(ref.index);
    } else {
      Goto(ref.index, t);
    }
  }
  // Drop ended and nested entries; order of the rest is kept.
  std::size_t w = 0;
  // Runs over the full list, not just the first count entries, so tweens made during the step are
  // kept.
  for (std::size_t r = 0; r < st.running.size(); ++r) {
    const Ref ref = st.running[r];
    Slot* s = Get(ref.index, ref.generation);
    if (s && !s->nested) st.running[w++] = ref;
  }
  st.running.resize(w);
}

void Tweens::Reserve(std::size_t count) {
  TweenState& s = TheTweens();
  s.running.reserve(count);
  s.freeSlots.reserve(count);
  // Slots in use count too, so the pool is topped up to count, not grown by it.
  while (s.slots.size() < count) {
    s.slots.push_back(std::make_unique<Slot>());
    s.freeSlots.push_back(static_cast<std::uint32_t>(s.slots.size() - 1));
  }
}

void Tweens::Reset() {
  TweenState& s = TheTweens();
  // Free ignores dead slots. The pool and the generation counter remain, so handles from before
  // the reset stay inert.
  for (std::uint32_t i = 0; i < s.slots.size(); ++i) Free(i);
  s.running.clear();
  s.driver = {};
}

}  // namespace Platform
