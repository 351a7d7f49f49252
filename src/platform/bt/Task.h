#pragma once
#include <cstdint>

namespace Platform {
class GameObject;
}

namespace Platform::BT {

class BehaviorTree;

// What a task reports from one update.
enum class TaskStatus : std::uint8_t { Failure, Success, Running };

// A leaf of a behaviour tree. The tree calls, in this order:
// - OnAwake once per task, in file order (depth first), at the tree's first
//   Tick or at BehaviorTree::Awake, after every variable is bound; look up the
//   owner's components here.
// - OnStart each time the task begins a run (the tick it is entered after it
//   had finished, been aborted, or never run), immediately followed by OnUpdate.
// - OnUpdate once per tick while the task runs. Running keeps it active: the
//   next Tick resumes at this task (unless a conditional abort ends it first).
// - OnEnd once per run, when the task returned Success or Failure, or when the
//   run was cut short (an abort, a failing sibling of a Parallel, Stop).
// Tasks must not allocate in OnStart/OnUpdate/OnEnd once the game runs.
class Task {
 public:
  Task() = default;
  virtual ~Task() = default;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;

  virtual void OnAwake() {}
  virtual void OnStart() {}
  virtual TaskStatus OnUpdate() = 0;
  virtual void OnEnd() {}

  // The object the tree runs on (may be null for a tree without owner).
  GameObject* Owner() const { return _owner; }
  BehaviorTree& Tree() const { return *_tree; }

 private:
  friend class BehaviorTree;
  friend class TreeBuilder;
  GameObject* _owner = nullptr;
  BehaviorTree* _tree = nullptr;
};

// A task that does something; may return Running for as long as it needs.
class Action : public Task {};

// A task that checks something and returns Success or Failure only (Running
// from a conditional is treated as Failure). Conditionals directly under a
// composite with an abort type are re-evaluated while a later branch runs.
class Conditional : public Task {};

}  // namespace Platform::BT
