/*
 * Animates figures and creatures from formulas instead of stored clips: parameters choose a state,
 * the state's curves give a pose, and the pose is written to the transforms relative to the rest
 * pose taken at binding. UpdateAll first advances the clock and state of each enabled animator,
 * then writes poses; one whose renderer is not visible is marked waiting, and PoseSeen or PoseAll
 * writes it later. An animator with a leader does not run its own clock but applies the leader's
 * pose to its own transforms. A rig has to be bound before UpdateAll or Step writes anything.
 */
#include "platform/render/Animator.h"

#include <algorithm>
#include <string>

#include "platform/core/BitCast.h"
#include "platform/core/Transform.h"
#include "platform/host/Engine.h"
#include "platform/render/Renderer.h"

namespace Platform {
namespace {
// Raw pointers to the enabled animators; OnDisable and the destructor must take them out again.
std::vector<Animator*>& List() {
  static std::vector<Animator*> list;
  return list;
}
// Exists for its side effect: static initialisation registers the hook that empties the list on a
// reset.
const bool g_registered = Engine::RegisterReset([] { List().clear(); });

// A name's index is its id. The reset hook leaves this table alone, so ids kept in constants stay
// valid. Being a function's static, it is ready when the constants below are initialised through
// it.
std::vector<std::string>& Names() {
  static std::vector<std::string> names;
  return names;
}

constexpr float kBlendTime = 0.12f;
constexpr float kTau = 2.f * Mathf::PI;

// Eases in and out with zero slope at both ends: 0.25 gives 0.0625 · 2.5 = 0.156. Input beyond [0,
// 1] holds the end value.
float Smooth(float x) {
  x = Mathf::Clamp01(x);
  return x * x * (3.f - 2.f * x);
}

const int kJump = Animator::StringToHash("Jump");
const int kThrow = Animator::StringToHash("Throw");
const int kVictory = Animator::StringToHash("Victory");
const int kRun = Animator::StringToHash("Run");
}  // namespace

// Ids are handed out in order of first use, so they mean something within one run and must not be
// stored. The search is linear; keep the id rather than asking each time.
int Animator::StringToHash(std::string_view name) {
  auto& names = Names();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  names.emplace_back(name);
  return static_cast<int>(names.size() - 1);
}

const char* Animator::StateName(State s) {
  switch (s) {
    case State::Idle: return "Idle";
    case State::Jump: return "Jump";
    case State::Victory: return "Victory";
    case State::Throw: return "Throw";
    case State::Run: return "Run";
  }
  return "?";
}

Animator::~Animator() {
  if (_listed) {
    auto& l = List();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
  }
  Unfollow();
  for (Animator* f = _followers; f;) {
    // Read before the links are cleared, or the rest of the chain would be lost.
    Animator* next = f->_nextFollower;
    f->_leader = f->_nextFollower = nullptr;
    f = next;
  }
}

void Animator::OnEnable() {
  if (!_listed) List().push_back(this);
  _listed = true;
}

void Animator::OnDisable() {
  auto& l = List();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
  _listed = false;
  // Switched off in play, it keeps the pose of its last step.
  if (_waiting && gameObject().activeInHierarchy()) PoseNow();
}

void Animator::UpdateAll(float dt) {
  auto& l = List();
  // Every leader steps before anyone takes its pose.
  for (std::size_t i = 0; i < l.size(); ++i) l[i]->Advance(dt);
  for (std::size_t i = 0; i < l.size(); ++i) l[i]->PoseOrWait();
}

// Catches up poses held back by PoseOrWait once their renderer shows again; no time passes here.
void Animator::PoseSeen() {
  auto& l = List();
  for (std::size_t i = 0; i < l.size(); ++i)
    if (l[i]->_waiting && !l[i]->Unseen()) l[i]->PoseNow();
}

// Writes each held-back pose, visible or not, for callers about to read the transforms.
void Animator::PoseAll() {
  auto& l = List();
  for (std::size_t i = 0; i < l.size(); ++i)
    if (l[i]->_waiting) l[i]->PoseNow();
}

// Null stops following. If this animator is already up the new leader's chain, the request is
// turned into null too: with A following B, B.Follow(A) leaves B without a leader.
void Animator::Follow(Animator* leader) {
  for (const Animator* a = leader; a; a = a->_leader)
    if (a == this) leader = nullptr;  // a ring would have nobody to play the clips
  if (leader == _leader) return;
  Unfollow();
  _leader = leader;
  if (leader) {
    _nextFollower = leader->_followers;
    leader->_followers = this;
  }
  // The cached pose predates the following; forgetting it forces a fresh evaluation if this
  // animator later plays for itself.
  _posedAt = ~0u;
}

void Animator::Unfollow() {
  if (!_leader) return;
  // Walks the pointers that lead to each entry, so the head of the list needs no case of its own.
  for (Animator** link = &_leader->_followers; *link; link = &(*link)->_nextFollower)
    if (*link == this) {
      *link = _nextFollower;
      break;
    }
  _leader = _nextFollower = nullptr;
}

// Finds or creates. The last setter decides the kind, and the pointer holds until the next
// parameter is added.
Animator::Param* Animator::Find(int id, Param::Kind kind) {
  for (auto& p : _params)
    if (p.id == id) {
      p.kind = kind;
      return &p;
    }
  _params.push_back({id, kind, 0.f});
  return &_params.back();
}

// Reading creates nothing; an unknown id reads as unset, false or 0.
const Animator::Param* Animator::Find(int id) const {
  for (auto& p : _params)
    if (p.id == id) return &p;
  return nullptr;
}

// Stays set until the next Advance, which clears it whether or not it led to anything.
void Animator::SetTrigger(int id) { Find(id, Param::Kind::Trigger)->value = 1.f; }
void Animator::ResetTrigger(int id) { Find(id, Param::Kind::Trigger)->value = 0.f; }
bool Animator::IsTriggerSet(int id) const {
  const Param* p = Find(id);
  return p && p->kind == Param::Kind::Trigger && p->value != 0.f;
}
void Animator::SetBool(int id, bool v) { Find(id, Param::Kind::Bool)->value = v ? 1.f : 0.f; }
// The kind is not checked: a non-zero float reads as true.
bool Animator::GetBool(int id) const {
  const Param* p = Find(id);
  return p && p->value != 0.f;
}
void Animator::SetFloat(int id, float v) { Find(id, Param::Kind::Float)->value = v; }
float Animator::GetFloat(int id) const {
  const Param* p = Find(id);
  return p ? p->value : 0.f;
}

bool Animator::ConsumeTrigger(int id) {
  for (auto& p : _params)
    if (p.id == id && p.kind == Param::Kind::Trigger && p.value != 0.f) {
      p.value = 0.f;
      return true;
    }
  return false;
}

void Animator::BindFigure(const FigureRig& rig) {
  _rig = Rig::Figure;
  _figure = rig;
  // The remembered turns and writes belong to the transforms bound before; kept, they could make
  // TurnBone skip a write the new bones need.
  _turns = {};
  _writes = {};
  _posedAt = ~0u;
  _creatureModel = nullptr;
  // Looked up once here, so a renderer added later goes unnoticed until the next binding.
  _seenBy = gameObject().GetComponent<Renderer>();
  // Offsets and scales build on this, so the body must stand in its rest pose when bound.
  if (rig.body) _rest = {rig.body->localPosition(), rig.body->localScale()};
}

void Animator::BindCreature(Transform& model) {
  _rig = Rig::Creature;
  _figure = FigureRig{};
  _turns = {};
  _writes = {};
  _posedAt = ~0u;
  _creatureModel = &model;
  _seenBy = gameObject().GetComponent<Renderer>();
  _rest = {model.localPosition(), model.localScale()};
}

// The state left behind keeps its clock, so it goes on moving while it fades out. One previous
// state is kept: entering another in mid-blend drops the older one. Entering the current state
// restarts it.
void Animator::Enter(State s) {
  _previous = _state;
  _previousTime = _stateTime;
  _state = s;
  _stateTime = 0.f;
  _blend = 0.f;
}

// The state to hold when no jump or throw is playing. Victory wins over running, and creatures
// have no victory.
Animator::State Animator::BaseState() const {
  if (_rig == Rig::Figure && GetBool(kVictory)) return State::Victory;
  return GetBool(kRun) ? State::Run : State::Idle;
}

// Advances and writes at once, without regard to visibility.
void Animator::Step(float dt) {
  Advance(dt);
  if (_rig != Rig::None) PoseNow();
}

void Animator::Advance(float dt) {
  if (_leader) {
    // A follower's triggers do not outlive the update either.
    for (auto& p : _params)
      if (p.kind == Param::Kind::Trigger) p.value = 0.f;
    return;
  }
  dt *= speed;
  // Both are consumed before any choice, so a jump refused during victory, or one sent to a
  // creature, does not fire later. A throw wins over a jump in the same update.
  const bool jump = ConsumeTrigger(kJump);
  const bool doThrow = ConsumeTrigger(kThrow);
  // Other triggers do not outlive the update either.
  for (auto& p : _params)
    if (p.kind == Param::Kind::Trigger) p.value = 0.f;

  const State base = BaseState();
  if (_rig == Rig::Figure && doThrow) {
    Enter(State::Throw);
  } else if (_rig == Rig::Figure && jump && base != State::Victory) {
    Enter(State::Jump);
  } else if (_state == State::Jump || _state == State::Throw) {
    const float len = _state == State::Jump ? kJumpLength : kThrowLength;
    // A jump or throw plays to its full length; a base state that changes meanwhile waits until
    // then.
    if (_stateTime >= len) Enter(base);
  } else if (_state != base) {
    Enter(base);
  }

  _stateTime += dt;
  _previousTime += dt;
  // With dt = 0.03 the blend grows by 0.25 a step and is complete after four.
  _blend = std::fmin(1.f, _blend + (kBlendTime > 0.f ? dt / kBlendTime : 1.f));
  // Marks the cached pose as stale for Current.
  ++_steps;
}

// An animator without a renderer, or whose renderer has no group, counts as seen and is posed at
// once.
bool Animator::Unseen() const { return _seenBy && _seenBy->group() && !_seenBy->isVisible(); }

void Animator::PoseOrWait() {
  if (_rig == Rig::None) return;
  if (Unseen()) {
    _waiting = true;
    return;
  }
  PoseNow();
}

void Animator::PoseNow() {
  _waiting = false;
  Write(Current());
}

// Evaluates at most once per step, however many followers ask. The reference leads into the
// animator at the head of the chain and its contents change with that one's next evaluation.
const Animator::Posed& Animator::Current() {
  if (_leader) return _leader->Current();
  if (_posedAt == _steps) return _posed;
  _posedAt = _steps;
  const Pose now = Evaluate(_state, _stateTime);
  // Once the blend is complete, the previous state is no longer evaluated.
  const Pose p = _blend >= 1.f ? now : Blend(Evaluate(_previous, _previousTime), now, Smooth(_blend));
  _posed.bodyOffset = p.bodyOffset;
  _posed.bodyScale = p.bodyScale;
  _posed.rotations[kBody] = Rotation(kBody, p.bodyEuler);
  if (_rig != Rig::Figure) return _posed;
  _posed.rotations[kTorso] = Rotation(kTorso, p.torso.euler);
  _posed.rotations[kHead] = Rotation(kHead, p.head.euler);
  _posed.rotations[kArmLeft] = Rotation(kArmLeft, p.armLeft.euler);
  _posed.rotations[kArmRight] = Rotation(kArmRight, p.armRight.euler);
  _posed.rotations[kLegLeft] = Rotation(kLegLeft, p.legLeft.euler);
  _posed.rotations[kLegRight] = Rotation(kLegRight, p.legRight.euler);
  return _posed;
}

Animator::Pose Animator::Evaluate(State s, float t) const {
  Pose p;
  if (_rig == Rig::Creature) {
    if (s == State::Run) {
      // The absolute value makes two hops out of each sine period, while the signed sine below
      // leans the body to the other side on each hop.
      const float hop = std::fabs(Mathf::Sin(kTau * 1.2f * t));
      // Scaled by the rest height, so larger creatures hop higher.
      p.bodyOffset.y = 0.18f * _rest.bodyScale.y * hop;
      p.bodyEuler.z = 7.f * Mathf::Sin(kTau * 1.2f * t);
      p.bodyScale = {1.f - 0.04f * hop, 1.f + 0.08f * hop, 1.f - 0.04f * hop};
    } else {
      const float b = Mathf::Sin(kTau * 0.9f * t);
      p.bodyScale = {1.f - 0.025f * b, 1.f + 0.05f * b, 1.f - 0.025f * b};
    }
    return p;
  }
  switch (s) {
    case State::Idle: {
      const float b = Mathf::Sin(kTau * 0.45f * t);
      p.bodyOffset.y = 0.008f * b;
      p.torso.euler.x = 2.f * b;
      // The pitch cancels the torso's, keeping the head level; the slow turn runs at its own rate,
      // so the two do not repeat together.
      p.head.euler = {-2.f * b, 6.f * Mathf::Sin(kTau * 0.23f * t), 0.f};
      p.armRight.euler = {3.f * b, 0.f, 7.f + 2.f * b};
      p.armLeft.euler = {3.f * b, 0.f, -7.f - 2.f * b};
      break;
    }
    case State::Run: {
      // The legs swing against each other and each arm against the leg on its side; the body rises
      // twice per cycle.
      const float w = Mathf::Sin(kTau * 2.2f * t);
      p.bodyOffset.y = 0.03f * std::fabs(w);
      p.torso.euler.x = 8.f;
      p.legLeft.euler.x = 35.f * w;
      p.legRight.euler.x = -35.f * w;
      p.armLeft.euler = {-30.f * w, 0.f, -6.f};
      p.armRight.euler = {30.f * w, 0.f, 6.f};
      break;
    }
    case State::Jump: {
      const float q = t / kJumpLength;
      if (q < 0.18f) {
        const float c = Smooth(q / 0.18f);
        p.bodyOffset.y = -0.06f * c;
        p.bodyScale = {1.f + 0.06f * c, 1.f - 0.1f * c, 1.f + 0.06f * c};
        p.armLeft.euler = {25.f * c, 0.f, -10.f};
        p.armRight.euler = {25.f * c, 0.f, 10.f};
      } else if (q < 0.85f) {
        // 0.67 is 0.85 - 0.18, the length of this phase, so h runs from 0 up to 1 and back to 0
        // within it.
        const float h = Mathf::Sin(Mathf::PI * (q - 0.18f) / 0.67f);
        p.bodyOffset.y = 0.32f * h;
        p.bodyScale = {1.f - 0.03f * h, 1.f + 0.06f * h, 1.f - 0.03f * h};
        p.armLeft.euler = {0.f, 0.f, -(20.f + 140.f * h)};
        p.armRight.euler = {0.f, 0.f, 20.f + 140.f * h};
        p.legLeft.euler.x = -12.f * h;
        p.legRight.euler.x = 8.f * h;
      } else {
        // The clamp matters while the jump fades out: its clock runs on past the end, and squash
        // must stay at about 0.
        const float squash = Mathf::Sin(Mathf::PI * Mathf::Clamp01((q - 0.85f) / 0.15f));
        p.bodyOffset.y = -0.04f * squash;
        p.bodyScale = {1.f + 0.05f * squash, 1.f - 0.08f * squash, 1.f + 0.05f * squash};
        p.armLeft.euler.z = -10.f;
        p.armRight.euler.z = 10.f;
      }
      break;
    }
    case State::Victory: {
      const float period = 0.7f;
      // The fraction of the current hop, from 0 up to 1. The arms wave twice per hop, while the
      // body's turn takes two hops, so it faces one way at one peak and the other way at the next.
      const float q = t / period - std::floor(t / period);
      const float h = Mathf::Sin(Mathf::PI * q);
      const float wave = 15.f * Mathf::Sin(kTau * 2.f * t / period);
      p.bodyOffset.y = 0.22f * h;
      p.bodyEuler.y = 20.f * Mathf::Sin(kTau * t / (2.f * period));
      p.bodyScale = {1.f, 1.f + 0.05f * h, 1.f};
      p.head.euler.x = -10.f;
      p.armLeft.euler = {0.f, 0.f, -(150.f + wave)};
      p.armRight.euler = {0.f, 0.f, 150.f + wave};
      p.legLeft.euler.x = -10.f * h;
      p.legRight.euler.x = 10.f * h;
      break;
    }
    case State::Throw: {
      const float q = t / kThrowLength;
      float arm, twist;
      // Wind-up, swing and recovery each start at the values where the one before ends: arm 150
      // then -70, twist -20 then 15. Halfway through the swing, at q = 0.475, the arm is at 40 and
      // the twist at -2.5.
      if (q < 0.35f) {
        const float w = Smooth(q / 0.35f);
        arm = 150.f * w;
        twist = -20.f * w;
      } else if (q < 0.6f) {
        const float w = Smooth((q - 0.35f) / 0.25f);
        arm = Mathf::LerpUnclamped(150.f, -70.f, w);
        twist = Mathf::LerpUnclamped(-20.f, 15.f, w);
      } else {
        // Smooth clamps, so a throw that runs on while fading out holds the arm at 0.
        const float w = Smooth((q - 0.6f) / 0.4f);
        arm = Mathf::LerpUnclamped(-70.f, 0.f, w);
        twist = Mathf::LerpUnclamped(15.f, 0.f, w);
      }
      p.armRight.euler = {arm, 0.f, 8.f};
      p.armLeft.euler = {-0.2f * arm, 0.f, -12.f};
      p.torso.euler.y = twist;
      p.bodyEuler.y = 0.5f * twist;
      break;
    }
  }
  return p;
}

// Mixes angles, not quaternions: w = 0 gives a, 1 gives b. A part added to Pose needs its line
// here, or it falls back to its default during a blend.
Animator::Pose Animator::Blend(const Pose& a, const Pose& b, float w) {
  auto mix = [w](const Vector3& x, const Vector3& y) { return x + (y - x) * w; };
  Pose p;
  p.bodyOffset = mix(a.bodyOffset, b.bodyOffset);
  p.bodyEuler = mix(a.bodyEuler, b.bodyEuler);
  p.bodyScale = mix(a.bodyScale, b.bodyScale);
  p.torso.euler = mix(a.torso.euler, b.torso.euler);
  p.head.euler = mix(a.head.euler, b.head.euler);
  p.armLeft.euler = mix(a.armLeft.euler, b.armLeft.euler);
  p.armRight.euler = mix(a.armRight.euler, b.armRight.euler);
  p.legLeft.euler = mix(a.legLeft.euler, b.legLeft.euler);
  p.legRight.euler = mix(a.legRight.euler, b.legRight.euler);
  return p;
}

namespace {
// Compares bits, not values: 0 and -0 count as different, and a NaN matches itself instead of
// forcing new work every time.
bool SameVectorBits(const Vector3& a, const Vector3& b) {
  return BitCast<std::uint32_t>(a.x) == BitCast<std::uint32_t>(b.x) &&
         BitCast<std::uint32_t>(a.y) == BitCast<std::uint32_t>(b.y) &&
         BitCast<std::uint32_t>(a.z) == BitCast<std::uint32_t>(b.z);
}
bool SameQuaternionBits(const Quaternion& a, const Quaternion& b) {
  return BitCast<std::uint32_t>(a.x) == BitCast<std::uint32_t>(b.x) &&
         BitCast<std::uint32_t>(a.y) == BitCast<std::uint32_t>(b.y) &&
         BitCast<std::uint32_t>(a.z) == BitCast<std::uint32_t>(b.z) &&
         BitCast<std::uint32_t>(a.w) == BitCast<std::uint32_t>(b.w);
}
}  // namespace

// Remembers the last angles of each bone and converts again when they change, which spares the
// trigonometry for bones that hold still.
const Quaternion& Animator::Rotation(Bone bone, const Vector3& euler) {
  BoneTurn& turn = _turns[bone];
  if (!turn.known || !SameVectorBits(turn.euler, euler)) {
    turn.euler = euler;
    turn.rotation = Euler(euler);
    turn.known = true;
  }
  return turn.rotation;
}

void Animator::TurnBone(Transform* t, Bone bone, const Quaternion& rotation) {
  if (!t) return;
  BoneWrite& w = _writes[bone];
  // Skips the write when the same rotation was written last and the transform still holds what it
  // made of it. If other code has turned the bone since, the comparison fails and the pose is
  // restored.
  if (w.known && SameQuaternionBits(w.rotation, rotation) && w.normalized == t->localRotation()) return;
  t->SetLocalRotation(rotation);
  // The same rotation next time: then the transform's own copy is compared.
  w.rotation = rotation;
  w.normalized = t->localRotation();
  w.known = true;
}

void Animator::Write(const Posed& p) {
  Transform* body = _rig == Rig::Creature ? _creatureModel : _figure.body;
  if (body) {
    // Built from the rest pose rather than the current one, so repeated writes do not add up.
    body->SetLocalPositionAndRotation(_rest.bodyPosition + p.bodyOffset, p.rotations[kBody]);
    body->SetLocalScale(_rest.bodyScale * p.bodyScale);
  }
  if (_rig != Rig::Figure) return;
  TurnBone(_figure.torso, kTorso, p.rotations[kTorso]);
  TurnBone(_figure.head, kHead, p.rotations[kHead]);
  TurnBone(_figure.armLeft, kArmLeft, p.rotations[kArmLeft]);
  TurnBone(_figure.armRight, kArmRight, p.rotations[kArmRight]);
  TurnBone(_figure.legLeft, kLegLeft, p.rotations[kLegLeft]);
  TurnBone(_figure.legRight, kLegRight, p.rotations[kLegRight]);
}

}  // namespace Platform
