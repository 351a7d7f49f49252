/*
 * Runs a behaviour tree held in flat arrays, where a node names its children by a range in
 * _children and node 0 is the root. A tick on a running tree first lets CheckAborts re-evaluate
 * finished children that are being watched and rewind a composite when a result changed; Run then
 * carries on from the root. Phase, result and current persist between ticks, while freshTick marks
 * results from this tick's abort check so that they are not computed twice. Begin, Finish and
 * Abort keep a task's OnStart paired with one OnEnd.
 */
#include "platform/bt/BehaviorTree.h"

#include <string>

#include "platform/bt/TreeNode.h"
#include "platform/log/Log.h"

namespace Platform::BT {

namespace {

bool AbortsSelf(AbortType type) { return type == AbortType::Self || type == AbortType::Both; }
bool AbortsLower(AbortType type) { return type == AbortType::LowerPriority || type == AbortType::Both; }

const char* StatusName(TaskStatus status) {
  switch (status) {
    case TaskStatus::Success: return "Success";
    case TaskStatus::Failure: return "Failure";
    case TaskStatus::Running: return "Running";
  }
  return "?";
}

}  // namespace

BehaviorTree::BehaviorTree() = default;
BehaviorTree::~BehaviorTree() = default;

// Tick calls this too, so waking the tree beforehand is optional. The flag is set before the loop,
// so a nested call returns at once.
void BehaviorTree::Awake() {
  if (_awake) return;
  _awake = true;
  for (auto& task : _tasks) task->OnAwake();
}

bool BehaviorTree::IsRunning() const { return !_nodes.empty() && _nodes[0].phase == Phase::Running; }

TaskStatus BehaviorTree::Tick() {
  Awake();
  // Must come before the abort check, because a result counts as fresh only while its freshTick
  // equals this number.
  ++_tick;
  if (_nodes[0].phase == Phase::Running) CheckAborts(0);
  return Run(0);
}

// Leaves a running root idle, so the next Tick starts the tree from the beginning; a root that is
// not running is left as it is.
void BehaviorTree::Stop() { Abort(0); }

void BehaviorTree::Begin(int index) {
  Node& node = _nodes[static_cast<std::size_t>(index)];
  node.phase = Phase::Running;
  // For a sequence or selector this is the child being run; for a repeater it counts finished
  // runs.
  node.current = 0;
  // Run trusts the result of any Done child of a parallel, so results left from an earlier run
  // must be cleared here. Sequences and selectors need no such reset, as RunChild accepts a Done
  // child only when it is fresh.
  if (node.kind == NodeKind::Parallel) {
    // Children re-evaluated by this tick's abort check keep their result.
    for (int k = 0; k < node.childCount; ++k) {
      Node& child = _nodes[static_cast<std::size_t>(_children[static_cast<std::size_t>(node.firstChild + k)])];
      if (child.freshTick != _tick) child.phase = Phase::Idle;
    }
  }
  if (node.task) node.task->OnStart();
}

void BehaviorTree::Finish(int index, TaskStatus status) {
  Node& node = _nodes[static_cast<std::size_t>(index)];
  node.phase = Phase::Done;
  // The result outlives the run: the abort check later compares a new evaluation with it.
  node.result = status;
  if (node.task) node.task->OnEnd();
}

void BehaviorTree::Abort(int index) {
  Node& node = _nodes[static_cast<std::size_t>(index)];
  if (node.phase != Phase::Running) return;
  for (int k = 0; k < node.childCount; ++k) {
    int child = _children[static_cast<std::size_t>(node.firstChild + k)];
    // A sequence or selector can have only its current child running. A decorator's current may be
    // a run count, say 3, which matches no child index, so its child is aborted regardless.
    // Children end before their parent's OnEnd.
    if (node.kind == NodeKind::Parallel || k == node.current || !IsComposite(node.kind)) Abort(child);
  }
  node.phase = Phase::Idle;
  if (node.task) node.task->OnEnd();
}

TaskStatus BehaviorTree::RunChild(int index) {
  const Node& node = _nodes[static_cast<std::size_t>(index)];
  // Re-evaluated by this tick's abort check: the result is already known.
  if (node.phase == Phase::Done && node.freshTick == _tick) return node.result;
  return Run(index);
}

// Continues a running node or begins one that is idle or done, and returns its status for this
// tick. Running leaves the node's state in place for the next tick; the other results go through
// Finish.
TaskStatus BehaviorTree::Run(int index) {
  Node& node = _nodes[static_cast<std::size_t>(index)];
  if (node.phase != Phase::Running) Begin(index);
  const int* children = _children.data() + node.firstChild;

  switch (node.kind) {
    case NodeKind::Task: {
      TaskStatus status = node.task->OnUpdate();
      if (status == TaskStatus::Running) {
        if (!node.isConditional) return status;
        // A conditional has to answer within the tick, so Running from it counts as Failure.
        status = TaskStatus::Failure;
      }
      Finish(index, status);
      return status;
    }

    case NodeKind::Sequence:
    case NodeKind::Selector: {
      // A sequence goes on while children succeed, a selector while they fail.
      const TaskStatus goOn = node.kind == NodeKind::Sequence ? TaskStatus::Success : TaskStatus::Failure;
      // Several children can run in one tick. When one reports Running, current stays on it and
      // the next tick resumes there. With no children the loop is skipped: a sequence succeeds and
      // a selector fails.
      while (node.current < node.childCount) {
        TaskStatus status = RunChild(children[node.current]);
        if (status == TaskStatus::Running) return status;
        if (status != goOn) {
          Finish(index, status);
          return status;
        }
        ++node.current;
      }
      Finish(index, goOn);
      return goOn;
    }

    case NodeKind::Parallel: {
      bool allDone = true;
      for (int k = 0; k < node.childCount; ++k) {
        const Node& child = _nodes[static_cast<std::size_t>(children[k])];
        // A finished child succeeded earlier in this run, or was re-evaluated just now.
        TaskStatus status = child.phase == Phase::Done ? child.result : Run(children[k]);
        if (status == TaskStatus::Failure) {
          // Abort ignores children that are not running, so it can be called on all of them,
          // including later ones still running from the previous tick.
          for (int other = 0; other < node.childCount; ++other) Abort(children[other]);
          Finish(index, TaskStatus::Failure);
          return TaskStatus::Failure;
        }
        if (status == TaskStatus::Running) allDone = false;
      }
      // Children already done keep their result while the others go on. A parallel without
      // children succeeds at once.
      if (!allDone) return TaskStatus::Running;
      Finish(index, TaskStatus::Success);
      return TaskStatus::Success;
    }

    case NodeKind::Inverter:
    case NodeKind::ReturnSuccess:
    case NodeKind::ReturnFailure: {
      TaskStatus status = RunChild(children[0]);
      if (status == TaskStatus::Running) return status;
      if (node.kind == NodeKind::Inverter)
        status = status == TaskStatus::Success ? TaskStatus::Failure : TaskStatus::Success;
      else
        status = node.kind == NodeKind::ReturnSuccess ? TaskStatus::Success : TaskStatus::Failure;
      Finish(index, status);
      return status;
    }

    case NodeKind::Repeater:
    case NodeKind::UntilFailure: {
      const bool untilFailure = node.kind == NodeKind::UntilFailure;
      // A count of 0 succeeds here without running the child.
      if (!untilFailure && !node.repeatForever && node.current >= node.count) {
        Finish(index, TaskStatus::Success);
        return TaskStatus::Success;
      }
      // A finished run that is to be repeated reports Running: the next run
      // starts on the next tick, so a child that finishes at once cannot spin.
      TaskStatus status = Run(children[0]);
      if (status == TaskStatus::Running) return status;
      if (untilFailure) {
        // Success asks for another run on the next tick; the child's first failure ends the node,
        // which itself reports Success.
        if (status == TaskStatus::Success) return TaskStatus::Running;
        Finish(index, TaskStatus::Success);
        return TaskStatus::Success;
      }
      if (status == TaskStatus::Failure && node.endOnFailure) {
        Finish(index, TaskStatus::Failure);
        return TaskStatus::Failure;
      }
      // A failed run counts as well unless endOnFailure is set. With a count of 3 and a child that
      // finishes at once, three ticks give Running, Running, Success.
      ++node.current;
      if (!node.repeatForever && node.current >= node.count) {
        Finish(index, TaskStatus::Success);
        return TaskStatus::Success;
      }
      return TaskStatus::Running;
    }
  }
  return TaskStatus::Failure;
}

// Runs a finished node again from its start, OnStart and OnEnd included, and overwrites its
// result, so callers save the old result first.
TaskStatus BehaviorTree::Reevaluate(int index) {
  TaskStatus status = Run(index);
  Node& node = _nodes[static_cast<std::size_t>(index)];
  if (status == TaskStatus::Running) {
    // Only a misbehaving decorator chain gets here; treat as no result.
    Abort(index);
    // The node never reached Finish, so this is still its earlier result and callers see no
    // change.
    return node.result;
  }
  node.freshTick = _tick;
  return status;
}

// Tells whether a finished composite might now end differently, by running its watchable children
// again and stopping at the first changed result.
bool BehaviorTree::LowerPriorityChanged(int index) {
  const Node& node = _nodes[static_cast<std::size_t>(index)];
  // The children the composite got to in its last run.
  int last = node.kind == NodeKind::Parallel ? node.childCount - 1 : node.current;
  if (last >= node.childCount) last = node.childCount - 1;
  for (int j = 0; j <= last; ++j) {
    const int childIndex = _children[static_cast<std::size_t>(node.firstChild + j)];
    Node& child = _nodes[static_cast<std::size_t>(childIndex)];
    if (child.phase != Phase::Done) continue;
    if (child.watchable) {
      TaskStatus before = child.result;
      if (Reevaluate(childIndex) != before) return true;
    } else if (IsComposite(child.kind) && AbortsLower(child.abort) && LowerPriorityChanged(childIndex)) {
      // A nested composite with the same abort type watches through its parent.
      return true;
    }
  }
  return false;
}

// Checks child k, which comes before the parent's current one, and rewinds the parent to it on a
// change. The parent's own abort type governs a watchable child, while a composite child is
// governed by its own.
bool BehaviorTree::Watch(int composite, int k) {
  Node& parent = _nodes[static_cast<std::size_t>(composite)];
  const int childIndex = _children[static_cast<std::size_t>(parent.firstChild + k)];
  Node& child = _nodes[static_cast<std::size_t>(childIndex)];
  bool changed = false;
  if (child.phase != Phase::Done) return false;
  if (child.watchable && AbortsSelf(parent.abort)) {
    TaskStatus before = child.result;
    changed = Reevaluate(childIndex) != before;
  } else if (IsComposite(child.kind) && AbortsLower(child.abort)) {
    changed = LowerPriorityChanged(childIndex);
  }
  if (!changed) return false;
  // The running branch must be aborted while current still points to it.
  Abort(_children[static_cast<std::size_t>(parent.firstChild + parent.current)]);
  // Run resumes from here in the same tick. If check 0 of a sequence turned from Success to
  // Failure while child 2 was running, RunChild returns the fresh Failure and the sequence fails.
  // A composite child is not fresh itself, so it runs again, reusing its children's fresh results.
  parent.current = k;
  return true;
}

// Walks down the running branches from the parent to its children and stops at the first change,
// so a higher node's abort wins over one below it.
bool BehaviorTree::CheckAborts(int index) {
  Node& node = _nodes[static_cast<std::size_t>(index)];
  if (node.phase != Phase::Running) return false;
  const int* children = _children.data() + node.firstChild;
  switch (node.kind) {
    case NodeKind::Task: return false;
    case NodeKind::Sequence:
    case NodeKind::Selector:
      for (int k = 0; k < node.current && k < node.childCount; ++k)
        if (Watch(index, k)) return true;
      // No earlier child changed, so the search moves into the running one.
      return node.current < node.childCount && CheckAborts(children[node.current]);
    case NodeKind::Parallel:
      // On a change the parallel goes idle and Run begins it again. Begin then keeps results
      // re-evaluated in this tick and resets the rest, so other finished children run once more.
      if (AbortsSelf(node.abort)) {
        for (int k = 0; k < node.childCount; ++k) {
          Node& child = _nodes[static_cast<std::size_t>(children[k])];
          if (!child.watchable || child.phase != Phase::Done) continue;
          TaskStatus before = child.result;
          if (Reevaluate(children[k]) != before) {
            Abort(index);  // the whole parallel starts again
            return true;
          }
        }
      }
      for (int k = 0; k < node.childCount; ++k)
        if (CheckAborts(children[k])) return true;
      return false;
    // The remaining kinds are decorators, which need exactly one child to look into.
    default: return CheckAborts(children[0]);
  }
}

SharedVariableBase* BehaviorTree::FindVariable(std::string_view name) const {
  // Only the first _namedCount variables can be found by name; those stored after them are passed
  // over. The first match wins.
  for (int i = 0; i < _namedCount; ++i)
    if (_variables[static_cast<std::size_t>(i)]->Name() == name) return _variables[static_cast<std::size_t>(i)].get();
  return nullptr;
}

// Returns the variable only if its kind is exactly the one wanted. With logMiss off, a caller can
// probe for a name without a warning.
SharedVariableBase* BehaviorTree::FindKind(std::string_view name, KindTag kind, bool logMiss) const {
  SharedVariableBase* var = FindVariable(name);
  if (var && var->Kind() == kind) return var;
  if (logMiss) {
    // The registry serves the message alone; without it, or without an entry for the kind, a
    // general phrase is used.
    const KindEntry* wanted = _registry ? _registry->FindKind(kind) : nullptr;
    std::string wantedName = wanted ? wanted->name : std::string("an unregistered kind");
    if (var)
      Log::Warning("BehaviorTree:: " + _fileName + ": variable \"" + std::string(name) + "\" is a " + var->KindName() +
                   ", not a " + wantedName);
    else
      Log::Warning("BehaviorTree:: " + _fileName + ": no variable \"" + std::string(name) + "\" (wanted a " +
                   wantedName + ")");
  }
  return nullptr;
}

// Writes one line for the node and then its children, depth first. The path carries each child's
// position, as in "root/Sequence[1]/Selector done Failure".
void BehaviorTree::DescribeNode(int index, const std::string& path, std::string& out) const {
  const Node& node = _nodes[static_cast<std::size_t>(index)];
  out += path;
  out += node.phase == Phase::Running ? " running" : node.phase == Phase::Done ? " done " : " idle";
  if (node.phase == Phase::Done) out += StatusName(node.result);
  out += '\n';
  for (int k = 0; k < node.childCount; ++k) {
    int child = _children[static_cast<std::size_t>(node.firstChild + k)];
    DescribeNode(child, path + "[" + std::to_string(k) + "]/" + *_nodes[static_cast<std::size_t>(child)].typeName, out);
  }
}

std::string BehaviorTree::Describe() const {
  std::string out;
  if (!_nodes.empty()) DescribeNode(0, "root/" + *_nodes[0].typeName, out);
  return out;
}

}  // namespace Platform::BT
