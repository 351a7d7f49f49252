#pragma once
// Internal to the runtime: the flat node record of a BehaviorTree.
#include <cstdint>
#include <string>

#include "platform/bt/BehaviorTree.h"

namespace Platform::BT {

enum class NodeKind : std::uint8_t {
  Task,
  Sequence,
  Selector,
  Parallel,
  Inverter,
  ReturnSuccess,
  ReturnFailure,
  Repeater,
  UntilFailure,
};

inline bool IsComposite(NodeKind kind) {
  return kind == NodeKind::Sequence || kind == NodeKind::Selector || kind == NodeKind::Parallel;
}

enum class Phase : std::uint8_t { Idle, Running, Done };

struct BehaviorTree::Node {
  NodeKind kind = NodeKind::Task;
  AbortType abort = AbortType::None;
  Phase phase = Phase::Idle;
  TaskStatus result = TaskStatus::Failure;  // of the last finished run
  // A conditional, or Inverter/ReturnSuccess/ReturnFailure over one: its
  // result can be re-evaluated for an abort.
  bool watchable = false;
  bool isConditional = false;
  bool repeatForever = false;
  bool endOnFailure = false;
  int firstChild = 0;  // into _children
  int childCount = 0;
  int current = 0;  // composites: the child being run; repeaters: runs finished
  int count = 1;
  std::uint32_t freshTick = 0;  // the tick whose abort check re-evaluated this node
  Task* task = nullptr;
  const std::string* typeName = nullptr;
};

}  // namespace Platform::BT
