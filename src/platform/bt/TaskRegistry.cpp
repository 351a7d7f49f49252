/*
 * Holds the tables that turn names in a tree file into node types and variable kinds. The
 * constructor fills them with the built-in entries, and later registrations append to the same two
 * lists. Adding looks the name up first, so the earliest registration wins and a game task called
 * "Sequence" is refused. Lookups are linear, match names exactly and return null for an unknown
 * one.
 */
#include "platform/bt/TaskRegistry.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/app/JsonInteger.h"
#include "platform/bt/BuiltinTypes.h"
#include "platform/log/Log.h"

namespace Platform::BT {

namespace {

bool ReadFloat(const nlohmann::json& value, float& out) {
  if (!value.is_number()) return false;
  double number = value.get<double>();
  // Tested after narrowing, because a number can be finite as a double and not as a float: 1e39
  // becomes infinity here and is refused, leaving `out` untouched.
  if (!std::isfinite(static_cast<float>(number))) return false;
  out = static_cast<float>(number);
  return true;
}
bool ReadInt(const nlohmann::json& value, int& out) { return JsonInteger::Get(value, out); }
bool ReadBool(const nlohmann::json& value, bool& out) {
  if (!value.is_boolean()) return false;
  out = value.get<bool>();
  return true;
}
bool ReadMask(const nlohmann::json& value, LayerMask& out) { return JsonInteger::Get(value, out.value); }

}  // namespace

// `_discard` must exist before the built-ins are added, since AddTaskType writes to it on a
// duplicate.
TaskRegistry::TaskRegistry() : _discard(std::make_unique<TaskTypeEntry>()) { RegisterBuiltins(); }
TaskRegistry::~TaskRegistry() = default;

void TaskRegistry::RegisterBuiltins() {
  RegisterKind<float>("SharedFloat", &ReadFloat);
  RegisterKind<int>("SharedInt", &ReadInt);
  RegisterKind<bool>("SharedBool", &ReadBool);
  RegisterKind<Weak<Transform>>("SharedTransform");
  RegisterKind<std::vector<Weak<Transform>>>("SharedTransformList");
  RegisterKind<LayerMask>("SharedLayerMask", &ReadMask);

  const std::pair<const char*, NodeKind> nodes[] = {
      {"Sequence", NodeKind::Sequence},           {"Selector", NodeKind::Selector},
      {"Parallel", NodeKind::Parallel},           {"Inverter", NodeKind::Inverter},
      {"ReturnSuccess", NodeKind::ReturnSuccess}, {"ReturnFailure", NodeKind::ReturnFailure},
      {"Repeater", NodeKind::Repeater},           {"UntilFailure", NodeKind::UntilFailure},
  };
  // These entries get a `builtin` number and no `make` factory.
  for (auto& [name, kind] : nodes) AddTaskType(name).builtin = BuiltinId(kind);
  RegisterVariableTasks(*this);
}

TaskTypeEntry& TaskRegistry::AddTaskType(std::string typeName) {
  if (FindTaskType(typeName)) {
    Log::Error("TaskRegistry:: task type \"" + typeName + "\" registered twice; the first stays");
    *_discard = TaskTypeEntry{};
    // The caller still sets a factory and chains fields on the result, so it gets a scratch entry
    // that FindTaskType never searches.
    return *_discard;
  }
  // Each entry has its own allocation, so the reference held by a TaskType stays valid when the
  // vector grows.
  auto& entry = *_tasks.emplace_back(std::make_unique<TaskTypeEntry>());
  entry.name = std::move(typeName);
  return entry;
}

void TaskRegistry::AddKind(std::string kindName, KindTag tag, std::unique_ptr<SharedVariableBase> (*make)(),
                           std::function<bool(const nlohmann::json&, SharedVariableBase&)> read) {
  // Both keys must be unique: registering float again under a new name is refused, because its tag
  // already belongs to SharedFloat.
  if (FindKind(kindName) || FindKind(tag)) {
    Log::Error("TaskRegistry:: variable kind \"" + kindName +
               "\" (or its value type) registered twice; the first stays");
    return;
  }
  auto& entry = *_kinds.emplace_back(std::make_unique<KindEntry>());
  entry.name = std::move(kindName);
  entry.tag = tag;
  entry.make = make;
  entry.read = std::move(read);
}

const TaskTypeEntry* TaskRegistry::FindTaskType(std::string_view typeName) const {
  for (auto& entry : _tasks)
    if (entry->name == typeName) return entry.get();
  return nullptr;
}

const KindEntry* TaskRegistry::FindKind(std::string_view kindName) const {
  for (auto& entry : _kinds)
    if (entry->name == kindName) return entry.get();
  return nullptr;
}

const KindEntry* TaskRegistry::FindKind(KindTag tag) const {
  for (auto& entry : _kinds)
    if (entry->tag == tag) return entry.get();
  return nullptr;
}

}  // namespace Platform::BT
