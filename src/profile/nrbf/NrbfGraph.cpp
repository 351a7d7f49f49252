/*
 * Stores and looks up the objects, library names and decimal texts of a graph; objects sit in a
 * deque and are reached through a map from id to position, so finding one needs no scan.
 */
#include "profile/nrbf/NrbfGraph.h"

#include "profile/nrbf/NrbfError.h"

namespace Profile::Nrbf {

const Value* Object::Member(std::string_view name) const {
  if (kind != Kind::Class || !meta) return nullptr;
  for (std::size_t i = 0; i < meta->members.size() && i < values.size(); ++i)
    if (meta->members[i].name == name) return &values[i];
  return nullptr;
}

const Object* Graph::Find(std::int32_t id) const {
  auto it = _index.find(id);
  return it == _index.end() ? nullptr : &_objects[it->second];
}

// A primitive value and a reference to an unknown id both end in the throw, so a null result means
// a null value and nothing else.
const std::string* Graph::StringOf(const Value& v) const {
  if (v.IsNull()) return nullptr;
  const Object* o = v.kind == Value::Kind::Reference ? Find(v.ref) : nullptr;
  if (!o || o->kind != Object::Kind::String) throw NrbfError("a string member holds something else");
  return &o->text;
}

const std::string* Graph::LibraryName(std::int32_t id) const {
  auto it = _libraries.find(id);
  return it == _libraries.end() ? nullptr : &it->second;
}

Object& Graph::Add(std::int32_t id) {
  if (id == 0) throw NrbfError("object id 0");
  // Objects and libraries share one id space, so library 2 rules out object 2.
  if (_index.count(id) || _libraries.count(id)) throw NrbfError("object id " + std::to_string(id) + " appears twice");
  // The size before the append is the position the new object gets.
  _index.emplace(id, _objects.size());
  Object& o = _objects.emplace_back();
  o.id = id;
  return o;
}

Object& Graph::At(std::int32_t id) { return _objects[_index.at(id)]; }

void Graph::AddLibrary(std::int32_t id, std::string name) {
  if (id == 0) throw NrbfError("library id 0");
  if (_libraries.count(id) || _index.count(id)) throw NrbfError("library id " + std::to_string(id) + " appears twice");
  _libraries.emplace(id, std::move(name));
}

std::uint64_t Graph::AddDecimal(std::string text) {
  _decimals.push_back(std::move(text));
  return _decimals.size() - 1;
}

}  // namespace Profile::Nrbf
