/*
 * Puts a class with several bases on one object and asks for it by class, base class and
 * interface. Each answer is compared with the address static_cast gives for that base, or with
 * null for a type the object doesn't carry. The base names in each type's macro line are what
 * lookup has to go by, and a debug build gets one more test for a line that leaves one out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Behaviour.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

// A small family: interfaces beside Component, one reached through another,
// a class reached through its base, and strangers that must not match.
struct IBase {
  DASHERS_INTERFACE(IBase)
  virtual ~IBase() = default;
};
struct IGrand {
  DASHERS_INTERFACE(IGrand)
  virtual ~IGrand() = default;
};
struct IDerived : IGrand {
  DASHERS_INTERFACE(IDerived, IGrand)
};
struct IStranger {
  DASHERS_INTERFACE(IStranger)
  virtual ~IStranger() = default;
};
class Parent : public Behaviour, public IBase {
 public:
  DASHERS_COMPONENT(Parent, Behaviour, IBase)
};
class Child final : public Parent, public IDerived {
 public:
  // Names the direct bases alone: IBase has to be found through Parent's line and IGrand through
  // IDerived's.
  DASHERS_COMPONENT(Child, Parent, IDerived)
};
class Sibling final : public Behaviour {
 public:
  DASHERS_COMPONENT(Sibling, Behaviour)
};
// Lists its base but leaves out the interface it carries.
class Forgetful final : public Behaviour, public IStranger {
 public:
  DASHERS_COMPONENT(Forgetful, Behaviour)
};

using TypeKeyTest = TestSupport::EngineFixture;

TEST_F(TypeKeyTest, LookupsFindEveryDeclaredBaseAtItsOwnAddressAndNothingElse) {
  GameObject& go = Make("go");
  // Added before the plain Parent, and the order matters: GetComponent<Parent>() is expected to
  // give the Child, and GetComponents to list it first.
  Child& child = go.AddComponent<Child>();
  Parent& parent = go.AddComponent<Parent>();
  struct Case {
    const char* name;
    // Held as void pointers, which compare raw addresses. Each expected pointer is therefore cast
    // to its base first, or a base lying at an offset would be compared with the object's start.
    const void* found;
    const void* expected;
  };
  const Case cases[] = {
      {"the class", go.GetComponent<Child>(), &child},
      {"its base class", go.GetComponent<Parent>(), static_cast<Parent*>(&child)},
      {"Behaviour", go.GetComponent<Behaviour>(), static_cast<Behaviour*>(&child)},
      {"the transform", go.GetComponent<Transform>(), &go.transform()},
      {"the base's interface", go.GetComponent<IBase>(), static_cast<IBase*>(static_cast<Parent*>(&child))},
      {"its own interface", go.GetComponent<IDerived>(), static_cast<IDerived*>(&child)},
      {"that interface's base", go.GetComponent<IGrand>(), static_cast<IGrand*>(&child)},
      {"a stranger class", go.GetComponent<Sibling>(), nullptr},
      {"a stranger interface", go.GetComponent<IStranger>(), nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(c.found, c.expected) << c.name;
  // The parts of a class with several bases lie at different addresses.
  EXPECT_NE(static_cast<const void*>(go.GetComponent<IDerived>()), static_cast<const void*>(&child));

  std::vector<Parent*> parents;
  go.GetComponents(parents);
  EXPECT_EQ(parents, (std::vector<Parent*>{&child, &parent}));
  std::vector<IDerived*> derived;
  go.GetComponents(derived);
  EXPECT_EQ(derived, (std::vector<IDerived*>{&child}));
}

#ifndef NDEBUG
TEST_F(TypeKeyTest, ALineThatLeavesOutAnInterfaceStopsADebugBuild) {
  GameObject& go = Make("go");
  go.AddComponent<Forgetful>();
  // Asking for the class itself still works; the stop comes when a lookup asks for the interface
  // its line doesn't name.
  EXPECT_NE(go.GetComponent<Forgetful>(), nullptr);
  EXPECT_DEATH((void)go.GetComponent<IStranger>(), "leaves out a base");
}
#endif

}  // namespace
