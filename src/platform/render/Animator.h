#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {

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

  void BindFigure(const FigureRig& rig);
  // The creature's bobbing model (its local position and scale are driven).
  void BindCreature(Transform& model);
  Rig rig() const { return _rig; }

  State state() const { return _state; }
  float stateTime() const { return _stateTime; }
  static const char* StateName(State s);

  // Length of the one-shot clips in seconds.
  static constexpr float kJumpLength = 0.5f;
  static constexpr float kThrowLength = 0.45f;

  // Steps every enabled animator (the render service calls it).
  static void UpdateAll(float deltaTime);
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
  Pose Evaluate(State s, float t) const;
  void Apply(const Pose& p);
  static Pose Blend(const Pose& a, const Pose& b, float w);
  // The last turn given to a bone: a pose that repeats it (a bone at rest, a
  // held angle) costs neither the rotation's series nor a write.
  struct TurnMemo {
    Vector3 euler{0.f};
    Quaternion turn = Identity();    // Euler(euler)
    Quaternion stored = Identity();  // the bone's local rotation right after
    bool valid = false;
  };
  static const Quaternion& TurnOf(const Vector3& euler, TurnMemo& memo);
  static void Turn(Transform* bone, const Vector3& euler, TurnMemo& memo);

  std::vector<Param> _params;
  Rig _rig = Rig::None;
  FigureRig _figure;
  Transform* _creatureModel = nullptr;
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
  TurnMemo _bodyTurn;
  std::array<TurnMemo, 6> _boneTurns{};  // torso, head, arms, legs
};

}  // namespace Platform
