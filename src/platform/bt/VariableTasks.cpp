/*
 * Registers tasks that compare a shared variable with a value or assign one to it, for float, int
 * and bool. The templates hold the behavior, and RegisterFor ties their members to the field names
 * used in tree files. Both tasks finish within a single update.
 */
#include "platform/bt/BuiltinTypes.h"
#include "platform/bt/TaskRegistry.h"

namespace Platform::BT {

namespace {

enum class Operation { LessThan, LessThanOrEqualTo, EqualTo, NotEqualTo, GreaterThanOrEqualTo, GreaterThan };

template <class V>
class CompareShared final : public Conditional {
 public:
  VarRef<V> variable;
  VarRef<V> compareTo;
  Operation operation = Operation::EqualTo;

  // Exact comparison, floats included: trees compare against values they set.
  TaskStatus OnUpdate() override {
    // Both sides are read on each update, so a change to either bound variable counts at the next
    // evaluation. With a float NaN on either side, only NotEqualTo holds.
    const V& a = variable.Value();
    const V& b = compareTo.Value();
    bool holds = false;
    switch (operation) {
      case Operation::LessThan: holds = a < b; break;
      case Operation::LessThanOrEqualTo: holds = a <= b; break;
      case Operation::EqualTo: holds = a == b; break;
      case Operation::NotEqualTo: holds = a != b; break;
      case Operation::GreaterThanOrEqualTo: holds = a >= b; break;
      case Operation::GreaterThan: holds = a > b; break;
    }
    return holds ? TaskStatus::Success : TaskStatus::Failure;
  }
};

template <class V>
class SetShared final : public Action {
 public:
  VarRef<V> variable;
  VarRef<V> value;

  TaskStatus OnUpdate() override {
    // Copies the value as it is now; later changes to a bound source do not follow.
    variable.SetValue(value.Value());
    return TaskStatus::Success;
  }
};

template <class V>
void RegisterFor(TaskRegistry& registry, const std::string& suffix, bool ordered) {
  using Compare = CompareShared<V>;
  auto compare = registry.Register<Compare>("CompareShared" + suffix);
  // The left side must name a variable, while compareTo may also be a literal.
  compare.Field("variable", &Compare::variable, FieldUse::VariableOnly)
      .Field("compareTo", &Compare::compareTo, FieldUse::Required);
  // This is a run-time choice, so all six comparisons are still compiled for each V. An unordered
  // type merely has no file names for the other four.
  if (ordered)
    compare.Enum("operation", &Compare::operation,
                 {{"LessThan", Operation::LessThan},
                  {"LessThanOrEqualTo", Operation::LessThanOrEqualTo},
                  {"EqualTo", Operation::EqualTo},
                  {"NotEqualTo", Operation::NotEqualTo},
                  {"GreaterThanOrEqualTo", Operation::GreaterThanOrEqualTo},
                  {"GreaterThan", Operation::GreaterThan}},
                 FieldUse::Required);
  else
    compare.Enum("operation", &Compare::operation,
                 {{"EqualTo", Operation::EqualTo}, {"NotEqualTo", Operation::NotEqualTo}}, FieldUse::Required);

  using Set = SetShared<V>;
  registry.Register<Set>("SetShared" + suffix)
      .Field("variable", &Set::variable, FieldUse::VariableOnly)
      .Field("value", &Set::value, FieldUse::Required);
}

}  // namespace

void RegisterVariableTasks(TaskRegistry& registry) {
  // Gives the type names CompareSharedFloat and SetSharedFloat.
  RegisterFor<float>(registry, "Float", true);
  RegisterFor<int>(registry, "Int", true);
  RegisterFor<bool>(registry, "Bool", false);
}

}  // namespace Platform::BT
