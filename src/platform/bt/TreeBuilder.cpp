/*
 * Turns the JSON text of a behavior tree file into live BehaviorTree objects. TreeAsset::Load
 * parses the text once, proves it by a trial build and keeps the document; each Instantiate then
 * runs a fresh TreeBuilder over it. The builder creates the named variables first, then walks the
 * nodes depth first, appending to the tree's flat node, child, task and variable lists. Task
 * fields call back into the builder through FieldReader, which leaves a reason in _reason that the
 * caller turns into the single log line.
 */
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/app/DataFile.h"
#include "platform/app/JsonInteger.h"
#include "platform/bt/BehaviorTree.h"
#include "platform/bt/BuiltinTypes.h"
#include "platform/bt/TreeNode.h"
#include "platform/log/Log.h"

namespace Platform::BT {

using nlohmann::json;

// The root counts as level 1, so 64 nested levels build and a node on level 65 is refused.
constexpr int kMaxDepth = 64;

// Holds the document for the asset's whole life, because each Instantiate reads it again.
struct TreeAsset::Parsed {
  json doc;
};

// Builds one BehaviorTree from a parsed file, checking everything on the way.
// The first problem ends the build with one log line.
class TreeBuilder final : public FieldReader {
 public:
  TreeBuilder(const TaskRegistry& registry, const std::string& fileName, BehaviorTree& tree)
      : _registry(registry), _fileName(fileName), _tree(tree) {}

  bool Build(const json& doc) {
    if (!doc.is_object()) return Refuse("file", "the file is not a JSON object");
    // Unknown keys are refused rather than skipped, so a misspelt "variables" cannot quietly yield
    // a tree without them.
    for (auto& [key, value] : doc.items())
      if (key != "variables" && key != "root" && key != "comment") return Refuse("file", "unknown key \"" + key + "\"");
    if (auto it = doc.find("variables"); it != doc.end() && !BuildVariables(*it)) return false;
    // Fixed before any node is built: named variables fill the front of _variables, and the
    // unnamed ones that Bind adds later land behind this count. It is 0 when the file has no
    // "variables".
    _tree._namedCount = static_cast<int>(_tree._variables.size());
    auto root = doc.find("root");
    if (root == doc.end()) return Refuse("file", "no \"root\" node");
    return BuildNode(*root, "root", 1) >= 0;
  }

  // FieldReader
  bool Read(const json& value, float& out) override {
    double number = value.is_number() ? value.get<double>() : 0.0;
    // The check is made after narrowing to float: 1e39 is a finite double but becomes infinite as
    // a float, so it is refused.
    if (!value.is_number() || !std::isfinite(static_cast<float>(number))) return Note("expected a number");
    out = static_cast<float>(number);
    return true;
  }
  bool Read(const json& value, int& out) override {
    return JsonInteger::Get(value, out) || Note("expected a whole number");
  }
  bool Read(const json& value, bool& out) override {
    if (!value.is_boolean()) return Note("expected true or false");
    out = value.get<bool>();
    return true;
  }
  bool Read(const json& value, std::string& out) override {
    if (!value.is_string()) return Note("expected a string");
    out = value.get<std::string>();
    return true;
  }
  // Accepts either the name or its number, so with {"Self", 1} both "Self" and 1 give 1. A number
  // that matches no entry is refused, which keeps out-of-range values away from the casts to enum
  // types.
  bool ReadEnum(const json& value, const std::vector<std::pair<std::string, int>>& names, int& out) override {
    int number = 0;
    for (auto& [name, n] : names)
      if ((value.is_string() && value.get<std::string>() == name) || (JsonInteger::Get(value, number) && number == n)) {
        out = n;
        return true;
      }
    std::string list;
    for (auto& entry : names) list += (list.empty() ? "" : ", ") + entry.first;
    return Note("expected one of " + list + ", got " + value.dump());
  }
  // Gives a task field its variable: the tree's own named one for {"var": ...}, otherwise a new
  // unnamed one holding the literal or the fallback. The returned pointer is owned by the tree;
  // null means refused, with the reason noted.
  SharedVariableBase* Bind(const json* value, KindTag kind, bool variableOnly,
                           std::unique_ptr<SharedVariableBase> fallback) override {
    const KindEntry* entry = _registry.FindKind(kind);
    // Note returns false, so the comma expression is what makes these lines return a null pointer
    // after recording the reason.
    if (!entry) return Note("its variable kind is not registered"), nullptr;
    // A field left out of the file still gets a variable, so the task need not tell a default from
    // a given value.
    if (!value) return AddLocal(std::move(fallback), *entry);
    if (value->is_object()) {
      auto name = value->find("var");
      if (value->size() != 1 || name == value->end() || !name->is_string())
        return Note("expected {\"var\": \"<name>\"} or a value"), nullptr;
      SharedVariableBase* var = _tree.FindVariable(name->get<std::string>());
      if (!var) return Note("unknown variable \"" + name->get<std::string>() + "\""), nullptr;
      // The kinds must match exactly; an int variable is not converted for a float field.
      if (var->Kind() != kind)
        return Note("variable \"" + var->Name() + "\" is a " + var->KindName() + ", not a " + entry->name), nullptr;
      // Fields that name the same variable get the same object, which is how one task sees what
      // another has set.
      return var;
    }
    if (variableOnly) return Note("must be bound to a variable ({\"var\": \"<name>\"})"), nullptr;
    if (!entry->read) return Note("a " + entry->name + " cannot be given a value in a file; bind a variable"), nullptr;
    auto local = entry->make();
    if (!entry->read(*value, *local))
      return Note("expected a " + entry->name + " value, got " + value->dump()), nullptr;
    return AddLocal(std::move(local), *entry);
  }

 private:
  bool Note(std::string reason) {
    _reason = std::move(reason);
    return false;
  }

  bool Refuse(const std::string& where, const std::string& reason) {
    Log::Error("BehaviorTree:: " + _fileName + ": " + where + ": " + reason + "; tree refused");
    return false;
  }

  SharedVariableBase* AddLocal(std::unique_ptr<SharedVariableBase> var, const KindEntry& entry) {
    // Points into the registry entry instead of copying the name, so the entry must outlive the
    // tree.
    var->_kindName = &entry.name;
    // The variable itself lives on the heap, so the returned pointer stays valid when the list
    // grows.
    return _tree._variables.emplace_back(std::move(var)).get();
  }

  bool BuildVariables(const json& list) {
    if (!list.is_array()) return Refuse("variables", "expected an array");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const json& item = list[i];
      const std::string where = "variables[" + std::to_string(i) + "]";
      if (!item.is_object()) return Refuse(where, "expected an object");
      for (auto& [key, value] : item.items())
        if (key != "name" && key != "kind" && key != "value" && key != "comment")
          return Refuse(where, "unknown key \"" + key + "\"");
      auto name = item.find("name");
      auto kind = item.find("kind");
      if (name == item.end() || !name->is_string() || name->get<std::string>().empty())
        return Refuse(where, "missing \"name\"");
      const std::string varName = name->get<std::string>();
      if (kind == item.end() || !kind->is_string()) return Refuse(where, "missing \"kind\" for \"" + varName + "\"");
      const KindEntry* entry = _registry.FindKind(kind->get<std::string>());
      if (!entry) return Refuse(where, "unknown kind \"" + kind->get<std::string>() + "\" for \"" + varName + "\"");
      // Must run before the new variable is added, or it would find itself.
      if (_tree.FindVariable(varName)) return Refuse(where, "variable \"" + varName + "\" declared twice");
      auto var = entry->make();
      var->_name = varName;
      if (auto value = item.find("value"); value != item.end()) {
        // Some kinds have no reader. They can be declared here without a "value", but giving one
        // refuses the tree.
        if (!entry->read)
          return Refuse(where, "a " + entry->name + " (\"" + varName + "\") cannot be given a value in a file");
        if (!entry->read(*value, *var))
          return Refuse(where, "\"" + varName + "\" expects a " + entry->name + " value, got " + value->dump());
      }
      AddLocal(std::move(var), *entry);
      _tree._namedCount = static_cast<int>(_tree._variables.size());  // later entries see earlier ones
    }
    return true;
  }

  // Index of the new node, or -1 when refused. `where` names the node without its type yet.
  int BuildNode(const json& item, const std::string& where, int depth) {
    // Building and ticking recurse once per level: a bound keeps a hostile file off the stack's end.
    if (depth > kMaxDepth) return Refuse(where, "nodes nested deeper than " + std::to_string(kMaxDepth)), -1;
    if (!item.is_object()) return Refuse(where, "a node must be a JSON object"), -1;
    auto typeIt = item.find("type");
    if (typeIt == item.end() || !typeIt->is_string()) return Refuse(where, "a node needs a \"type\""), -1;
    const std::string typeName = typeIt->get<std::string>();
    // Log paths grow with the descent: the second child of a root Sequence is reported as
    // root/Sequence[1]/ followed by its type.
    const std::string path = where + "/" + typeName;
    const TaskTypeEntry* type = _registry.FindTaskType(typeName);
    if (!type) return Refuse(path, "unknown task type \"" + typeName + "\""), -1;

    // The node takes its index before its children exist, so the root is node 0 and a parent comes
    // before its descendants. Later code looks the node up by index again, because building
    // children appends to _nodes and may move the records.
    const int index = static_cast<int>(_tree._nodes.size());
    _tree._nodes.emplace_back();
    BehaviorTree::Node& fresh = _tree._nodes.back();
    fresh.typeName = &type->name;
    fresh.kind = type->builtin ? BuiltinKind(type->builtin) : NodeKind::Task;
    if (fresh.kind == NodeKind::Task) {
      if (!BuildTask(item, *type, path, index)) return -1;
    } else if (!BuildBuiltin(item, path, index)) {
      return -1;
    }

    auto children = item.find("children");
    const NodeKind kind = _tree._nodes[static_cast<std::size_t>(index)].kind;
    if (kind == NodeKind::Task) {
      // Even an empty "children" array is refused on a task.
      if (children != item.end()) return Refuse(path, "a task cannot have children"), -1;
      return index;
    }
    if (children == item.end() || !children->is_array()) return Refuse(path, "needs a \"children\" array"), -1;
    const std::size_t count = children->size();
    if (IsComposite(kind) ? count == 0 : count != 1)
      return Refuse(path, IsComposite(kind) ? "a composite needs at least one child"
                                            : "a decorator needs exactly one child, has " + std::to_string(count)),
             -1;
    // Child indices are collected first and appended in one go, because each nested parent adds
    // its own block to _children while the loop runs. For a root with children A (holding X and Y)
    // and B, the nodes are root 0, A 1, X 2, Y 3, B 4. A appends 2, 3 and then the root appends 1,
    // 4, so the root has firstChild 2 and childCount 2.
    std::vector<int> built;
    for (std::size_t k = 0; k < count; ++k) {
      int child = BuildNode((*children)[k], path + "[" + std::to_string(k) + "]", depth + 1);
      if (child < 0) return -1;
      built.push_back(child);
    }
    BehaviorTree::Node& node = _tree._nodes[static_cast<std::size_t>(index)];
    node.firstChild = static_cast<int>(_tree._children.size());
    node.childCount = static_cast<int>(count);
    _tree._children.insert(_tree._children.end(), built.begin(), built.end());
    const bool mapsStatus =
        kind == NodeKind::Inverter || kind == NodeKind::ReturnSuccess || kind == NodeKind::ReturnFailure;
    // Watchability climbs through nested status-mapping decorators: an Inverter over a
    // ReturnSuccess over a conditional is watchable, while a Repeater in between ends the chain.
    // These kinds have passed the one-child check, so built[0] exists.
    node.watchable = mapsStatus && _tree._nodes[static_cast<std::size_t>(built[0])].watchable;
    return index;
  }

  // Checks all keys before making the task, then lets each registered field apply itself with this
  // builder as its reader. The task joins the tree only after every field has succeeded; on
  // failure the local unique_ptr destroys it.
  bool BuildTask(const json& item, const TaskTypeEntry& type, const std::string& path, int index) {
    for (auto& [key, value] : item.items()) {
      // "children" passes here so that BuildNode can refuse it with a clearer message than
      // "unknown field".
      if (key == "type" || key == "children" || key == "name" || key == "comment") continue;
      bool known = false;
      for (auto& field : type.fields) known = known || field.name == key;
      if (!known) return Refuse(path, "unknown field \"" + key + "\"");
    }
    std::unique_ptr<Task> task = type.make();
    // Owner and tree are set before the fields are applied, so they are in place if a field's
    // apply step uses them.
    task->_owner = _tree._owner;
    task->_tree = &_tree;
    for (auto& field : type.fields) {
      auto value = item.find(field.name);
      const json* given = value == item.end() ? nullptr : &*value;
      // Required and VariableOnly fields must both be present; an Optional one is applied with a
      // null value.
      if (!given && field.use != FieldUse::Optional)
        return Refuse(path, "missing required field \"" + field.name + "\"");
      if (!field.apply(*task, given, *this)) return Refuse(path, "field \"" + field.name + "\": " + _reason);
    }
    BehaviorTree::Node& node = _tree._nodes[static_cast<std::size_t>(index)];
    // The node borrows the task and _tasks owns it; moving the unique_ptr does not change the
    // task's address.
    node.task = task.get();
    node.isConditional = dynamic_cast<Conditional*>(task.get()) != nullptr;
    node.watchable = node.isConditional;
    _tree._tasks.push_back(std::move(task));
    return true;
  }

  // Reads the settings of a built-in node straight into its record. No nodes are added meanwhile,
  // so holding the reference is fine here.
  bool BuildBuiltin(const json& item, const std::string& path, int index) {
    BehaviorTree::Node& node = _tree._nodes[static_cast<std::size_t>(index)];
    const bool composite = IsComposite(node.kind);
    const bool repeater = node.kind == NodeKind::Repeater;
    for (auto& [key, value] : item.items()) {
      if (key == "type" || key == "children" || key == "name" || key == "comment") continue;
      bool ok = false;
      if (composite && key == "abortType") {
        int abort = 0;
        ok = ReadEnum(value, {{"None", 0}, {"Self", 1}, {"LowerPriority", 2}, {"Both", 3}}, abort);
        node.abort = static_cast<AbortType>(abort);
      } else if (repeater && key == "count") {
        // A count of 0 or below is refused even though it reads as a whole number.
        ok = Read(value, node.count) && (node.count >= 1 || Note("must be at least 1"));
      } else if (repeater && key == "repeatForever") {
        ok = Read(value, node.repeatForever);
      } else if (repeater && key == "endOnFailure") {
        ok = Read(value, node.endOnFailure);
      } else {
        return Refuse(path, "unknown field \"" + key + "\"");
      }
      if (!ok) return Refuse(path, "field \"" + key + "\": " + _reason);
    }
    return true;
  }

  const TaskRegistry& _registry;
  const std::string& _fileName;
  BehaviorTree& _tree;
  // Meaningful only right after a read or Bind has failed; the next Note overwrites it.
  std::string _reason;
};

// Defined here because destroying the held document needs the complete Parsed type.
TreeAsset::~TreeAsset() = default;

std::shared_ptr<const TreeAsset> TreeAsset::Load(std::string_view text, std::string fileName,
                                                 const TaskRegistry& registry) {
  // With exceptions turned off, bad JSON comes back as a discarded value instead of a throw.
  json doc = json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded()) {
    Log::Error("BehaviorTree:: " + fileName + ": file: not valid JSON; tree refused");
    return nullptr;
  }
  std::shared_ptr<TreeAsset> asset(new TreeAsset());
  asset->_fileName = std::move(fileName);
  // Kept as a pointer, so the registry must outlive the asset.
  asset->_registry = &registry;
  asset->_parsed = std::make_unique<const Parsed>(Parsed{std::move(doc)});
  // A trial build checks the whole file once; instances then cannot fail.
  if (!asset->Instantiate(nullptr)) return nullptr;
  return asset;
}

// A tree file is a few kilobytes; anything past this is not one.
constexpr std::size_t kMaxTreeFileBytes = 4u << 20;

std::shared_ptr<const TreeAsset> TreeAsset::LoadFile(const std::string& path, const TaskRegistry& registry) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = DataFile::ReadAll(path, kMaxTreeFileBytes);
  } catch (const std::exception& e) {
    Log::Error("BehaviorTree:: " + path + ": file: cannot be read (" + e.what() + "); tree refused");
    return nullptr;
  }
  // The view borrows bytes only for this call; the parsed document holds its own copies.
  return Load(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path, registry);
}

// Every call builds new tasks and variables from the same document, so instances share no running
// state.
std::unique_ptr<BehaviorTree> TreeAsset::Instantiate(GameObject* owner) const {
  std::unique_ptr<BehaviorTree> tree(new BehaviorTree());
  tree->_fileName = _fileName;
  tree->_owner = owner;
  tree->_registry = _registry;
  TreeBuilder builder(*_registry, _fileName, *tree);
  if (!builder.Build(_parsed->doc)) return nullptr;
  return tree;
}

std::unique_ptr<BehaviorTree> BehaviorTree::Load(std::string_view json, std::string fileName,
                                                 const TaskRegistry& registry, GameObject* owner) {
  auto asset = TreeAsset::Load(json, std::move(fileName), registry);
  // The asset may go away after this: the tree copied the file name, and its type names point into
  // the registry.
  return asset ? asset->Instantiate(owner) : nullptr;
}

std::unique_ptr<BehaviorTree> BehaviorTree::LoadFile(const std::string& path, const TaskRegistry& registry,
                                                     GameObject* owner) {
  auto asset = TreeAsset::LoadFile(path, registry);
  return asset ? asset->Instantiate(owner) : nullptr;
}

}  // namespace Platform::BT
