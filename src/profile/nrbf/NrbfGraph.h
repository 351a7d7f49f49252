#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "profile/nrbf/NrbfTypes.h"

namespace Profile::Nrbf {

// One member value or array element as the stream holds it.
struct Value {
  enum class Kind : std::uint8_t { Null, Primitive, Reference };
  Kind kind = Kind::Null;
  PrimitiveType type = PrimitiveType::None;
  std::int32_t ref = 0;    // Reference: id of the object
  std::uint64_t bits = 0;  // integer kinds, sign-extended; Char as its code point; Decimal: Graph::Decimal index
  double real = 0.0;       // Single and Double

  bool IsNull() const { return kind == Kind::Null; }
  bool Is(PrimitiveType t) const { return kind == Kind::Primitive && type == t; }
  std::int32_t AsInt32() const { return static_cast<std::int32_t>(bits); }
  std::int64_t AsInt64() const { return static_cast<std::int64_t>(bits); }
  bool AsBool() const { return bits != 0; }
};

// Class name, library and members of a class record (shared by the objects
// that repeat it through ClassWithId).
struct ClassMeta {
  std::string name;
  std::int32_t libraryId = -1;  // -1: a system class
  std::vector<MemberDecl> members;
};

struct Object {
  enum class Kind : std::uint8_t { Class, String, Array };
  Kind kind = Kind::Class;
  std::int32_t id = 0;
  std::shared_ptr<const ClassMeta> meta;  // Class
  std::vector<Value> values;              // Class: members in record order; Array: elements
  std::string text;                       // String
  MemberType elementType;                 // Array
  bool inlined = false;                   // read in the slot that holds it, not at the top level

  // The member of that name, or null when the class has none.
  const Value* Member(std::string_view name) const;
};

// A parsed object graph: objects by id, libraries by id, the root id.
class Graph {
 public:
  std::int32_t rootId = 0;

  const Object* Find(std::int32_t id) const;
  const Object* Root() const { return Find(rootId); }
  // Text of a string value (null for a null value; throws for anything else).
  const std::string* StringOf(const Value& v) const;
  const std::string* LibraryName(std::int32_t id) const;
  std::size_t ObjectCount() const { return _objects.size(); }
  // The text of a Decimal value (kept so it can be written back as it was).
  const std::string& Decimal(const Value& v) const { return _decimals.at(static_cast<std::size_t>(v.bits)); }

  // Building (reader side).
  Object& Add(std::int32_t id);  // throws on a duplicate id
  Object& At(std::int32_t id);
  void AddLibrary(std::int32_t id, std::string name);  // throws on a duplicate id
  std::uint64_t AddDecimal(std::string text);

 private:
  std::deque<Object> _objects;  // stable while nested records are being read
  std::unordered_map<std::int32_t, std::size_t> _index;
  std::map<std::int32_t, std::string> _libraries;
  std::vector<std::string> _decimals;
};

}  // namespace Profile::Nrbf
