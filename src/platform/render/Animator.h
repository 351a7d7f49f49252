#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {

class Renderer;
class Transform;

// The bones a procedural figure animates. Any may be missing.
struct FigureRig {
  Transform* body = nullptr;  // pivot of the whole pose: hops, crouches, twists
  Transform* torso = nullptr;
  Transform* head = nullptr;
  Transform* armLeft = nullptr;
  Transform* armRight = nullptr;
  Transform* legLeft = nullptr;
  Transform* legRight = nullptr;
};

// Triggers and bools driving procedural clips. A figure plays Idle, Jump
// (trigger "Jump"), Victory (bool "Victory", loops) and Throw (trigger
// "Throw"); a small creature bobs, running while bool "Run" is set.
// Triggers are consumed by the next update whether or not they started a
// clip, so a trigger never fires late. Animators advance on scaled time in
// the render service's frame step.
//
// A pose is worked out once per step of its clips, however many figures
// show it: an animator may follow another (a copy of a figure seen again
// across an edge is the same figure) and then shows that one's pose instead
// of playing clips of its own. A figure whose renderer is in a render group
// that the last cull found out of view is not posed: nothing reads its bones
// until it is seen (the group's visibility does not depend on them).
// `PoseSeen`, after the cull, poses those that came into view, and
// `PoseAll` every one still waiting, for code that reads bones directly.
class Animator final : public Behaviour {
 public:
  DASHERS_COMPONENT(Animator, Behaviour)
  enum class State { Idle, Jump, Victory, Throw, Run };
  enum class Rig { None, Figure, Creature };

  static int StringToHash(std::string_view name);

  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void SetTrigger(int id);
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  void ResetTrigger(int id);
  bool IsTriggerSet(int id) const;
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  void SetBool(int id, bool value);
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  bool GetBool(int id) const;
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  void SetFloat(int id, float value);
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  float GetFloat(int id) const;

  // Playback speed multiplier.
  float speed = 1.f;

  // Binding takes the object's renderer, if any, as the one whose
  // visibility decides whether the bones are posed.
  void BindFigure(const FigureRig& rig);
  // The creature's bobbing model (its local position and scale are driven).
  void BindCreature(Transform& model);
  Rig rig() const { return _rig; }

  // Shows `leader`'s pose from the next step on; its own triggers are still
  // consumed each step but start nothing. Null (or a leader that would
  // follow this one) plays its own clips again, from where they were.
  void Follow(Animator* leader);
  const Animator* following() const { return _leader; }

  // The clip shown (a follower's are its leader's).
  State state() const { return _leader ? _leader->state() : _state; }
  float stateTime() const { return _leader ? _leader->stateTime() : _stateTime; }
  static const char* StateName(State s);

  // Length of the one-shot clips in seconds.
  static constexpr float kJumpLength = 0.5f;
  static constexpr float kThrowLength = 0.45f;

  // Steps every enabled animator (the render service calls it).
  static void UpdateAll(float deltaTime);
  // After the cull: poses the figures left unposed that are now in view.
  static void PoseSeen();
  // Poses every enabled figure left unposed.
  static void PoseAll();
  void Step(float deltaTime);

  ~Animator() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Param {
    int id;
    enum class Kind { Trigger, Bool, Float } kind;
    float value;
  };
  struct BonePose {
    Vector3 euler{0.f};
  };
  struct Pose {
    Vector3 bodyOffset{0.f};
    Vector3 bodyEuler{0.f};
    Vector3 bodyScale{1.f};
    BonePose torso, head, armLeft, armRight, legLeft, legRight;
  };
  Param* Find(int id, Param::Kind kind);
  const Param* Find(int id) const;
  bool ConsumeTrigger(int id);
  void Enter(State s);
  State BaseState() const;
  enum Bone { kBody, kTorso, kHead, kArmLeft, kArmRight, kLegLeft, kLegRight, kBones };
  // A bone's rotation as last worked out from its angles: angles that did
  // not change give the same rotation without working it out again.
  struct BoneTurn {
    Vector3 euler{0.f};
    Quaternion rotation{1.f, 0.f, 0.f, 0.f};
    bool known = false;
  };
  // What this animator last stored in a bone: a bone that still holds it
  // and is given the same rotation is left alone (setting it again would do
  // nothing).
  struct BoneWrite {
    Quaternion rotation{1.f, 0.f, 0.f, 0.f};
    Quaternion normalized{1.f, 0.f, 0.f, 0.f};  // as the transform keeps it
    bool known = false;
  };
  // The pose of the current step, ready to store in any figure's bones.
  struct Posed {
    Vector3 bodyOffset{0.f};
    Vector3 bodyScale{1.f};
    std::array<Quaternion, kBones> rotations{};
  };
  void Advance(float dt);
  // Poses the bones now, or leaves them for later while culled.
  void PoseOrWait();
  void PoseNow();
  bool Unseen() const;
  const Posed& Current();
  Pose Evaluate(State s, float t) const;
  void Write(const Posed& p);
  const Quaternion& Rotation(Bone bone, const Vector3& euler);
  void TurnBone(Transform* t, Bone bone, const Quaternion& rotation);
  static Pose Blend(const Pose& a, const Pose& b, float w);
  void Unfollow();

  std::vector<Param> _params;
  Rig _rig = Rig::None;
  FigureRig _figure;
  Transform* _creatureModel = nullptr;
  const Renderer* _seenBy = nullptr;  // a renderer on this object, which dies with it
  std::array<BoneTurn, kBones> _turns{};
  std::array<BoneWrite, kBones> _writes{};
  Posed _posed;
  std::uint32_t _steps = 0;        // advances of the clips, counted
  std::uint32_t _posedAt = ~0u;    // the count `_posed` was worked out at
  Animator* _leader = nullptr;     // whose pose this one shows
  Animator* _followers = nullptr;  // the first of those that follow this one
  Animator* _nextFollower = nullptr;
  struct Rest {
    Vector3 bodyPosition{0.f};
    Vector3 bodyScale{1.f};
  } _rest;
  State _state = State::Idle;
  float _stateTime = 0.f;
  State _previous = State::Idle;
  float _previousTime = 0.f;
  float _blend = 1.f;
  bool _listed = false;
  bool _waiting = false;  // stepped but not posed since
};

}  // namespace Platform
