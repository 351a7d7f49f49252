#pragma once
#include <functional>
#include <initializer_list>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/bt/SharedVariable.h"
#include "platform/bt/Task.h"

namespace Platform::BT {

// How a field may appear in a tree file.
enum class FieldUse {
  Optional,      // may be left out: the task keeps its default
  Required,      // must be given (a value, or for a VarRef a value or a binding)
  VariableOnly,  // a VarRef that must be bound to a named tree variable
};

// The loader's side of a field (implemented by the tree loader). Each call
// returns false and notes why when the file's value does not fit.
class FieldReader {
 public:
  virtual bool Read(const nlohmann::json& value, float& out) = 0;
  virtual bool Read(const nlohmann::json& value, int& out) = 0;
  virtual bool Read(const nlohmann::json& value, bool& out) = 0;
  virtual bool Read(const nlohmann::json& value, std::string& out) = 0;
  // A name of `names` (or its whole number) to its number.
  virtual bool ReadEnum(const nlohmann::json& value, const std::vector<std::pair<std::string, int>>& names,
                        int& out) = 0;
  // The variable a VarRef field refers to: the named tree variable for
  // {"var": name}, a new one read from a literal, or `fallback` when the field
  // is absent. Null when refused.
  virtual SharedVariableBase* Bind(const nlohmann::json* value, KindTag kind, bool variableOnly,
                                   std::unique_ptr<SharedVariableBase> fallback) = 0;

  template <class T>
  static void Attach(VarRef<T>& ref, SharedVariableBase* var) {
    ref._var = static_cast<SharedVariable<T>*>(var);
  }

 protected:
  ~FieldReader() = default;
};

// One field of a task type. `apply` gets null when the file leaves it out.
struct FieldBinding {
  std::string name;
  FieldUse use = FieldUse::Optional;
  std::function<bool(Task&, const nlohmann::json*, FieldReader&)> apply;
};

// A registered node type: a game task (factory set) or one of the built-in
// composites and decorators (`builtin` set).
struct TaskTypeEntry {
  std::string name;
  std::function<std::unique_ptr<Task>()> make;
  std::vector<FieldBinding> fields;
  int builtin = 0;
};

// A registered variable kind.
struct KindEntry {
  std::string name;
  KindTag tag = nullptr;
  std::unique_ptr<SharedVariableBase> (*make)() = nullptr;
  // Null when the kind cannot be given a value in a file.
  std::function<bool(const nlohmann::json&, SharedVariableBase&)> read;
};

template <class T>
struct IsVarRef : std::false_type {};
template <class T>
struct IsVarRef<VarRef<T>> : std::true_type {};

// Field descriptions of one task type, chained after TaskRegistry::Register.
template <class T>
class TaskType {
 public:
  explicit TaskType(TaskTypeEntry& entry) : _entry(entry) {}

  // A float, int, bool or std::string member, or a VarRef<K> of a registered kind K.
  template <class V, class C>
  TaskType& Field(std::string name, V C::*member, FieldUse use = FieldUse::Optional) {
    static_assert(std::is_base_of_v<C, T>);
    FieldBinding field{std::move(name), use, {}};
    if constexpr (IsVarRef<V>::value) {
      using K = std::remove_cvref_t<decltype(std::declval<V&>().Default())>;
      bool variableOnly = use == FieldUse::VariableOnly;
      field.apply = [member, variableOnly](Task& task, const nlohmann::json* value, FieldReader& reader) {
        V& ref = static_cast<T&>(task).*member;
        auto* var =
            reader.Bind(value, KindTagOf<K>(), variableOnly, std::make_unique<SharedVariable<K>>(ref.Default()));
        if (!var) return false;
        FieldReader::Attach(ref, var);
        return true;
      };
    } else {
      static_assert(std::is_same_v<V, float> || std::is_same_v<V, int> || std::is_same_v<V, bool> ||
                        std::is_same_v<V, std::string>,
                    "fields are float, int, bool, std::string, an enum (Enum) or a VarRef");
      field.apply = [member](Task& task, const nlohmann::json* value, FieldReader& reader) {
        return !value || reader.Read(*value, static_cast<T&>(task).*member);
      };
    }
    _entry.fields.push_back(std::move(field));
    return *this;
  }

  // An enum member, named in the file by one of `names` (or by its number).
  template <class E, class C>
  TaskType& Enum(std::string name, E C::*member, std::initializer_list<std::pair<const char*, E>> names,
                 FieldUse use = FieldUse::Optional) {
    static_assert(std::is_base_of_v<C, T> && std::is_enum_v<E>);
    std::vector<std::pair<std::string, int>> table;
    for (auto& [text, value] : names) table.emplace_back(text, static_cast<int>(value));
    FieldBinding field{std::move(name), use, {}};
    field.apply = [member, table = std::move(table)](Task& task, const nlohmann::json* value, FieldReader& reader) {
      if (!value) return true;
      int number = 0;
      if (!reader.ReadEnum(*value, table, number)) return false;
      static_cast<T&>(task).*member = static_cast<E>(number);
      return true;
    };
    _entry.fields.push_back(std::move(field));
    return *this;
  }

 private:
  TaskTypeEntry& _entry;
};

// The node types and variable kinds trees may name. A new registry already
// holds the runtime's own: kinds SharedFloat, SharedInt, SharedBool,
// SharedTransform, SharedTransformList, SharedLayerMask; composites Sequence,
// Selector, Parallel (field "abortType": "None", "Self", "LowerPriority",
// "Both"); decorators Inverter, ReturnSuccess, ReturnFailure, UntilFailure,
// Repeater ("count", "repeatForever", "endOnFailure"); conditionals
// CompareSharedFloat, CompareSharedInt, CompareSharedBool ("variable",
// "operation", "compareTo"); actions SetSharedFloat, SetSharedInt,
// SetSharedBool ("variable", "value").
// A name registered twice keeps its first registration (one log line).
// Trees keep a pointer to the registry: it must outlive them.
class TaskRegistry {
 public:
  TaskRegistry();
  ~TaskRegistry();
  TaskRegistry(const TaskRegistry&) = delete;
  TaskRegistry& operator=(const TaskRegistry&) = delete;

  // T derives from Action or Conditional and is default constructible.
  template <class T>
  TaskType<T> Register(std::string typeName) {
    static_assert(std::is_base_of_v<Action, T> || std::is_base_of_v<Conditional, T>);
    TaskTypeEntry& entry = AddTaskType(std::move(typeName));
    entry.make = [] { return std::unique_ptr<Task>(std::make_unique<T>()); };
    return TaskType<T>(entry);
  }

  // A kind whose variables start as T{} and cannot be given a value in a file.
  // Each kind has its own value type T: a second kind name for a type already
  // registered (or a name already taken) is refused with one log line.
  template <class T>
  void RegisterKind(std::string kindName) {
    AddKind(std::move(kindName), KindTagOf<T>(), &MakeVariable<T>, {});
  }
  // A kind whose file values are read by `read` (false: the value does not fit).
  template <class T>
  void RegisterKind(std::string kindName, bool (*read)(const nlohmann::json&, T&)) {
    AddKind(std::move(kindName), KindTagOf<T>(), &MakeVariable<T>,
            [read](const nlohmann::json& value, SharedVariableBase& var) {
              return read(value, static_cast<SharedVariable<T>&>(var).Value());
            });
  }

  const TaskTypeEntry* FindTaskType(std::string_view typeName) const;
  const KindEntry* FindKind(std::string_view kindName) const;
  const KindEntry* FindKind(KindTag tag) const;

 private:
  template <class T>
  static std::unique_ptr<SharedVariableBase> MakeVariable() {
    return std::make_unique<SharedVariable<T>>();
  }
  TaskTypeEntry& AddTaskType(std::string typeName);
  void AddKind(std::string kindName, KindTag tag, std::unique_ptr<SharedVariableBase> (*make)(),
               std::function<bool(const nlohmann::json&, SharedVariableBase&)> read);
  void RegisterBuiltins();

  std::vector<std::unique_ptr<TaskTypeEntry>> _tasks;
  std::vector<std::unique_ptr<KindEntry>> _kinds;
  // Receives the fields of a refused duplicate registration.
  std::unique_ptr<TaskTypeEntry> _discard;
};

}  // namespace Platform::BT
