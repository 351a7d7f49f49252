#pragma once
#include <type_traits>

// Component lookups by a key of each type instead of dynamic_cast.
//
// Every component class names itself and its bases in its public section:
//   class Gun : public Platform::Behaviour {
//    public:
//     DASHERS_COMPONENT(Gun, Platform::Behaviour)
// and an interface that a lookup may ask for (one that components carry
// beside Component) does the same with DASHERS_INTERFACE:
//   class IGenericPoolElement {
//    public:
//     DASHERS_INTERFACE(IGenericPoolElement)
// A component lists the interfaces it derives from after its base:
//   DASHERS_COMPONENT(PooledBehaviour, Platform::Behaviour, IGenericPoolElement)
// `CastTo(key)` then answers with the address of the asked-for part, or null,
// by comparing keys up the listed bases: no run-time type information.
//
// A class that forgets its line would answer with its parent's key; adding it
// as a component (AddComponent) or asking for it (GetComponent) refuses to
// compile instead. A list that leaves out an interface is caught in debug
// builds: every lookup is checked against dynamic_cast there.
namespace Platform {

class Component;

using TypeKey = const void*;

namespace Detail {
template <class T>
struct KeyTag {
  static constexpr char tag = 0;
};
}  // namespace Detail

// The address of a variable of T's own: one per type, the same in every file.
template <class T>
constexpr TypeKey KeyOf() {
  return &Detail::KeyTag<T>::tag;
}

// True when T declared its own key (not only inherited one).
template <class T>
constexpr bool DeclaresOwnKey() {
  if constexpr (std::is_base_of_v<Component, T>)
    return std::is_same_v<typename T::KeyedComponentSelf, T>;
  else
    return std::is_same_v<typename T::KeyedInterfaceSelf, T>;
}

namespace Detail {
// A base answers for its own part of `self`: a base component through its
// own CastTo (called directly, not through the virtual), an interface
// through its static caster.
template <class Self, class Base>
void* CastOne(Self* self, TypeKey key) {
  if constexpr (std::is_base_of_v<Component, Base>)
    return self->Base::CastTo(key);
  else
    return Base::CastInterface(static_cast<Base*>(self), key);
}

template <class Self, class... Bases>
void* CastThrough(Self* self, TypeKey key) {
  void* found = nullptr;
  (void)self;  // an interface without bases asks nobody
  (void)key;
  (void)(((found = CastOne<Self, Bases>(self, key)) != nullptr) || ...);
  return found;
}
}  // namespace Detail

}  // namespace Platform

#define DASHERS_COMPONENT(Self, ...) \
  using KeyedComponentSelf [[maybe_unused]] = Self; \
  void* CastTo(::Platform::TypeKey key) override { \
    if (key == ::Platform::KeyOf<Self>()) return static_cast<void*>(this); \
    return ::Platform::Detail::CastThrough<Self, __VA_ARGS__>(this, key); \
  }

#define DASHERS_INTERFACE(Self, ...) \
  using KeyedInterfaceSelf [[maybe_unused]] = Self; \
  static void* CastInterface(Self* self, ::Platform::TypeKey key) { \
    if (key == ::Platform::KeyOf<Self>()) return static_cast<void*>(self); \
    return ::Platform::Detail::CastThrough<Self __VA_OPT__(, ) __VA_ARGS__>(self, key); \
  }
