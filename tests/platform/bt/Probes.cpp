/*
 * Builds JSON tree text and supplies the tasks that run in it. Act and Cond use one label both for
 * the probe and for the variable it reads its result from, and File declares one such variable per
 * label, so a test steers a task by setting the variable with its label. What the tasks do lands
 * in one shared journal, which TakeJournal reads and empties.
 */
#include "Probes.h"

namespace BtTest {

using namespace Platform::BT;

std::string& Journal() {
  static std::string journal;
  return journal;
}

// Drops the space left by the last Write, so "a+ a a- " comes back as "a+ a a-".
std::string TakeJournal() {
  std::string out = Journal();
  if (!out.empty() && out.back() == ' ') out.pop_back();
  Journal().clear();
  return out;
}

namespace {

void Write(const std::string& label, const char* mark) {
  Journal() += label;
  Journal() += mark;
  Journal() += ' ';
}

template <class Base>
class Probe final : public Base {
 public:
  std::string label;
  // Defaults to Success when the file gives no result.
  VarRef<int> result{1};

  void OnAwake() override { Write(label, "!"); }
  void OnStart() override { Write(label, "+"); }
  TaskStatus OnUpdate() override {
    Write(label, "");
    // The cast isn't checked, so variables must stay within 0 to 2.
    return static_cast<TaskStatus>(result.Value());
  }
  void OnEnd() override { Write(label, "-"); }
};

}  // namespace

void RegisterProbes(TaskRegistry& registry) {
  using A = Probe<Action>;
  using C = Probe<Conditional>;
  registry.Register<A>("Act").Field("label", &A::label, FieldUse::Required).Field("result", &A::result);
  registry.Register<C>("Cond").Field("label", &C::label, FieldUse::Required).Field("result", &C::result);
}

std::string Act(const std::string& label) {
  return R"({"type": "Act", "label": ")" + label + R"(", "result": {"var": ")" + label + R"("}})";
}

std::string Cond(const std::string& label) {
  return R"({"type": "Cond", "label": ")" + label + R"(", "result": {"var": ")" + label + R"("}})";
}

// extra is raw JSON such as "count": 3, without a leading comma.
std::string Node(const std::string& type, std::initializer_list<std::string> children, const std::string& extra) {
  std::string out = R"({"type": ")" + type + "\"";
  if (!extra.empty()) out += ", " + extra;
  out += R"(, "children": [)";
  bool first = true;
  for (auto& child : children) {
    out += (first ? "" : ", ") + child;
    first = false;
  }
  return out + "]}";
}

// Labels must not repeat, since a variable declared twice makes the loader refuse the file.
std::string File(const std::string& root, std::initializer_list<std::string> labels) {
  std::string out = R"({"variables": [)";
  bool first = true;
  for (auto& label : labels) {
    out += (first ? "" : ", ") + (R"({"name": ")" + label + R"(", "kind": "SharedInt", "value": 1})");
    first = false;
  }
  return out + R"(], "root": )" + root + "}";
}

std::string RowName(const char* name) {
  std::string out = name;
  for (char& ch : out)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return out;
}

}  // namespace BtTest
