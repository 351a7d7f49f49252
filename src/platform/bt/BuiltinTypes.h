#pragma once
// Internal to the runtime: what the `builtin` number of a TaskTypeEntry means,
// and the variable tasks every registry holds.
#include "platform/bt/TreeNode.h"

namespace Platform::BT {

class TaskRegistry;

inline int BuiltinId(NodeKind kind) { return static_cast<int>(kind); }
inline NodeKind BuiltinKind(int id) { return static_cast<NodeKind>(id); }

// CompareShared* conditionals and SetShared* actions.
void RegisterVariableTasks(TaskRegistry& registry);

}  // namespace Platform::BT
