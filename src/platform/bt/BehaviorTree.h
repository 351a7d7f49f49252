#pragma once
// Behaviour trees: tasks in composites and decorators, sharing named typed
// variables, loaded from JSON and evaluated only when the owner calls Tick.
//
// Registering a game task and a variable kind (once, at start-up):
//
//   class FindFood : public Platform::BT::Conditional {
//    public:
//     Platform::BT::VarRef<float> range{1.f};                    // value or {"var": ...}
//     Platform::BT::VarRef<std::vector<Platform::Weak<Platform::Transform>>> found;
//     Comparer equality = Comparer::Less;
//     void OnAwake() override { _brain = Owner()->GetComponent<Brain>(); }
//     Platform::BT::TaskStatus OnUpdate() override { ... found.Value().clear(); ... }
//    private:
//     Brain* _brain = nullptr;
//   };
//
//   Platform::BT::TaskRegistry registry;   // already knows the runtime's own types
//   registry.RegisterKind<Platform::Weak<ITargetable>>("SharedTarget");
//   registry.Register<FindFood>("FindFood")
//       .Field("ExtraDetectionRange", &FindFood::range)
//       .Field("Results", &FindFood::found, Platform::BT::FieldUse::VariableOnly)
//       .Enum("Equality", &FindFood::equality, {{"Less", Comparer::Less}, {"Greater", Comparer::Greater}});
//
// A tree file:
//
//   {
//     "variables": [
//       {"name": "Range", "kind": "SharedFloat", "value": 2.5},
//       {"name": "Food", "kind": "SharedTransformList"},
//       {"name": "Target", "kind": "SharedTarget"}
//     ],
//     "root": {"type": "Selector", "children": [
//       {"type": "Sequence", "abortType": "LowerPriority", "children": [
//         {"type": "FindFood", "ExtraDetectionRange": {"var": "Range"}, "Results": {"var": "Food"},
//          "Equality": "Less"},
//         {"type": "GoTo"}
//       ]},
//       {"type": "Repeater", "repeatForever": true, "children": [{"type": "Wander", "RepathDelay": 5}]}
//     ]}
//   }
//
// Every node has "type" and, for composites and decorators, "children" (a
// decorator exactly one, a task none); any other key must be a field of its
// type ("comment" is ignored). Each variable has "name", "kind" and, for
// kinds that can be read from a file, an optional "value".
//
// Using it:
//
//   auto asset = Platform::BT::TreeAsset::LoadFile(path, registry);   // null: refused, logged
//   std::unique_ptr<Platform::BT::BehaviorTree> tree = asset ? asset->Instantiate(&bot) : nullptr;
//   Platform::BT::SharedFloat* pursuit = tree->Find<float>("PursuitDuration");  // keep the pointer
//   tree->Tick();   // when the ticker says so

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bt/SharedVariable.h"
#include "platform/bt/Task.h"
#include "platform/bt/TaskRegistry.h"

namespace Platform::BT {

class BehaviorTree;

// A tree file, parsed and checked once; instantiated once per owner. The
// check builds the tasks once (their constructors run, OnAwake does not).
//
// A file is refused (null) when it is not JSON, has no "root", names an
// unknown task type, field or variable kind, binds a variable that does not
// exist or is of another kind, lacks a required field, gives a field a value
// that does not fit, declares a variable twice, or has a bad shape (a
// decorator without exactly one child, a composite without children, a task
// with children, nodes nested deeper than 64). The refusal is ONE error line:
//   BehaviorTree:: <file>: <node path>: <reason>; tree refused
// where the node path reads root/Selector[1]/Sequence[0]/FindFood (the type
// of each node from the root, with the index of the child taken), or
// variables[2] for a variable.
class TreeAsset {
 public:
  ~TreeAsset();
  [[nodiscard]] static std::shared_ptr<const TreeAsset> Load(std::string_view json, std::string fileName,
                                                             const TaskRegistry& registry);
  // A file that cannot be read is refused the same way (one line).
  [[nodiscard]] static std::shared_ptr<const TreeAsset> LoadFile(const std::string& path, const TaskRegistry& registry);

  // A tree with its own tasks and variables (initial values from the file).
  // The registry given to Load must still be alive.
  [[nodiscard]] std::unique_ptr<BehaviorTree> Instantiate(GameObject* owner) const;

  const std::string& FileName() const { return _fileName; }

 private:
  struct Parsed;
  TreeAsset() = default;
  std::string _fileName;
  const TaskRegistry* _registry = nullptr;
  std::unique_ptr<const Parsed> _parsed;
};

// How a conditional under a composite may interrupt what runs after it.
enum class AbortType : std::uint8_t {
  None,
  Self,           // while a later child of the same composite runs
  LowerPriority,  // while a later sibling of the composite runs
  Both,
};

// One evaluable tree. Evaluation order and rules:
// - Tick runs from the root when nothing is running (first tick, or the
//   previous tick ended the root with Success or Failure), else resumes the
//   running branch. It returns when the root finishes or a task is Running.
// - Sequence runs children in order until one fails (Failure) or all succeed
//   (Success); Selector until one succeeds (Success) or all fail (Failure).
//   Parallel runs every unfinished child each tick: Failure as soon as one
//   fails (the others are ended), Success when all succeeded.
// - Decorators: Inverter swaps Success and Failure; ReturnSuccess and
//   ReturnFailure force the result of a finished child; Repeater runs its
//   child "count" times (or forever), starting at most one run per tick, then
//   succeeds; with "endOnFailure" it fails at the first failing run; UntilFailure repeats
//   its child (one run per tick) until it fails, then succeeds.
// - Conditional aborts, checked at the start of a tick that resumes a running
//   branch, from the root down, children in order; the first change wins:
//   a composite with Self (or Both) re-evaluates its conditional children
//   before the running one; a composite with LowerPriority (or Both) that
//   finished earlier under an ancestor has its evaluated conditional children
//   re-evaluated while a later sibling branch runs (and, through it, those of
//   its finished composite children that abort LowerPriority too; the whole
//   outer composite then restarts). A conditional "child" may
//   sit under Inverter/ReturnSuccess/ReturnFailure. When a re-evaluated result
//   differs from the one recorded, the running branch is ended (OnEnd, deepest
//   first) and evaluation continues from that conditional (Self) or that
//   composite (LowerPriority), in the same tick.
// A tick allocates nothing and depends only on the tasks' own results.
class BehaviorTree {
 public:
  ~BehaviorTree();
  BehaviorTree(const BehaviorTree&) = delete;
  BehaviorTree& operator=(const BehaviorTree&) = delete;

  // Parse and instantiate in one go (null on refusal, as TreeAsset::Load).
  [[nodiscard]] static std::unique_ptr<BehaviorTree> Load(std::string_view json, std::string fileName,
                                                          const TaskRegistry& registry, GameObject* owner);
  [[nodiscard]] static std::unique_ptr<BehaviorTree> LoadFile(const std::string& path, const TaskRegistry& registry,
                                                              GameObject* owner);

  // Calls OnAwake of every task once, in file order; Tick does it first if not done.
  void Awake();
  // Evaluates the tree once (see the class comment) and returns the root's status.
  TaskStatus Tick();
  // Ends the running branch (OnEnd of each running task); the next Tick starts
  // from the root. Nothing happens when nothing runs. The destructor does not
  // call OnEnd: stop the tree first if tasks must hear of it.
  void Stop();
  bool IsRunning() const;

  // Typed access to the named variables. Find returns null, with one warning
  // naming the tree, the variable and both kinds, when the name is unknown or
  // the kind is not T; the pointer stays valid for the tree's life.
  template <class T>
  SharedVariable<T>* Find(std::string_view name) const {
    return static_cast<SharedVariable<T>*>(FindKind(name, KindTagOf<T>(), true));
  }
  // Same, without a log line (for optional variables).
  template <class T>
  SharedVariable<T>* TryFind(std::string_view name) const {
    return static_cast<SharedVariable<T>*>(FindKind(name, KindTagOf<T>(), false));
  }
  // False (and a warning, as Find) when the name is unknown or of another kind.
  template <class T>
  bool Set(std::string_view name, T value) const {
    auto* var = Find<T>(name);
    if (var) var->SetValue(std::move(value));
    return var != nullptr;
  }
  // False, `out` untouched (and a warning, as Find), when unknown or of another kind.
  template <class T>
  bool Get(std::string_view name, T& out) const {
    auto* var = Find<T>(name);
    if (var) out = var->Value();
    return var != nullptr;
  }
  // Any named variable, whatever its kind; null when unknown (no log).
  SharedVariableBase* FindVariable(std::string_view name) const;
  // Named variables in file order.
  int VariableCount() const { return _namedCount; }
  SharedVariableBase& VariableAt(int index) const { return *_variables[static_cast<std::size_t>(index)]; }

  const std::string& FileName() const { return _fileName; }
  GameObject* Owner() const { return _owner; }
  // One line per node: path, status; for tests that explain themselves.
  std::string Describe() const;

 private:
  friend class TreeBuilder;
  friend class TreeAsset;
  struct Node;
  BehaviorTree();

  SharedVariableBase* FindKind(std::string_view name, KindTag kind, bool logMiss) const;
  TaskStatus Run(int node);
  void Begin(int node);
  void Finish(int node, TaskStatus status);
  void Abort(int node);
  bool CheckAborts(int node);
  bool Watch(int composite, int child);
  bool LowerPriorityChanged(int composite);
  TaskStatus Reevaluate(int node);
  TaskStatus RunChild(int node);
  void DescribeNode(int node, const std::string& path, std::string& out) const;

  std::string _fileName;
  GameObject* _owner = nullptr;
  const TaskRegistry* _registry = nullptr;
  std::vector<Node> _nodes;
  std::vector<int> _children;
  std::vector<std::unique_ptr<Task>> _tasks;
  // Named variables first (file order), then the tasks' own values.
  std::vector<std::unique_ptr<SharedVariableBase>> _variables;
  int _namedCount = 0;
  std::uint32_t _tick = 0;
  bool _awake = false;
};

}  // namespace Platform::BT
