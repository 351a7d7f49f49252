#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Weak.h"
#include "platform/physics/LayerMask.h"

namespace Platform {
class Transform;
}

namespace Platform::BT {

// Identity of a variable kind: one address per value type, no RTTI needed.
using KindTag = const void*;
template <class T>
KindTag KindTagOf() {
  static const char tag = 0;
  return &tag;
}

// A named variable of a tree. The tree owns its variables; pointers to them
// stay valid for the tree's life, so a component may look one up once and
// then read and write it directly.
class SharedVariableBase {
 public:
  virtual ~SharedVariableBase() = default;
  SharedVariableBase(const SharedVariableBase&) = delete;
  SharedVariableBase& operator=(const SharedVariableBase&) = delete;

  // Empty for a task's own (unnamed) value.
  const std::string& Name() const { return _name; }
  KindTag Kind() const { return _kind; }
  // The registered kind name ("SharedFloat"...), for messages.
  const std::string& KindName() const { return *_kindName; }

 protected:
  explicit SharedVariableBase(KindTag kind) : _kind(kind) {}

 private:
  friend class BehaviorTree;
  friend class TreeBuilder;
  KindTag _kind;
  std::string _name;
  const std::string* _kindName = nullptr;
};

// A variable holding one T. A new kind is a value type plus one
// TaskRegistry::RegisterKind<T>("SharedSomething") call.
template <class T>
class SharedVariable final : public SharedVariableBase {
 public:
  SharedVariable() : SharedVariableBase(KindTagOf<T>()) {}
  explicit SharedVariable(T value) : SharedVariableBase(KindTagOf<T>()), _value(std::move(value)) {}

  T& Value() { return _value; }
  const T& Value() const { return _value; }
  void SetValue(T value) { _value = std::move(value); }

 private:
  T _value{};
};

// A task's field that reads or writes a value of kind T. In a tree file it is
// either bound to a tree variable by name ({"var": "Name"}), or given a value
// of its own (a literal, for kinds that can be read from a file), or left out
// (it then holds `defaultValue`). After loading it always refers to a
// variable: Value() never dangles.
template <class T>
class VarRef {
 public:
  VarRef() = default;
  VarRef(T defaultValue) : _default(std::move(defaultValue)) {}  // NOLINT: reads like a default value

  T& Value() { return _var->Value(); }
  const T& Value() const { return _var->Value(); }
  void SetValue(T value) { _var->SetValue(std::move(value)); }
  T& operator*() { return Value(); }
  const T& operator*() const { return Value(); }
  T* operator->() { return &Value(); }
  const T* operator->() const { return &Value(); }

  SharedVariable<T>* Variable() const { return _var; }
  // Bound to a named tree variable (not a value of its own).
  bool IsShared() const { return _var && !_var->Name().empty(); }
  const T& Default() const { return _default; }

 private:
  friend class FieldReader;
  T _default{};
  SharedVariable<T>* _var = nullptr;
};

// The runtime's own kinds, registered by every TaskRegistry.
using SharedFloat = SharedVariable<float>;                                 // "SharedFloat", file value: number
using SharedInt = SharedVariable<int>;                                     // "SharedInt", file value: whole number
using SharedBool = SharedVariable<bool>;                                   // "SharedBool", file value: true/false
using SharedTransform = SharedVariable<Weak<Transform>>;                   // "SharedTransform", no file value
using SharedTransformList = SharedVariable<std::vector<Weak<Transform>>>;  // "SharedTransformList", starts empty
using SharedLayerMask = SharedVariable<LayerMask>;                         // "SharedLayerMask", file value: int bits

}  // namespace Platform::BT
