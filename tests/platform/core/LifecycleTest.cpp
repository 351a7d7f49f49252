#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/core/Weak.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

std::vector<std::string> g_calls;

class Recorder : public Behaviour {
 public:
  DASHERS_COMPONENT(Recorder, Behaviour)
  explicit Recorder(std::string tag = "r") : _tag(std::move(tag)) {}
  int configured = 0;
  int seenInAwake = -1;

 protected:
  void Awake() override {
    seenInAwake = configured;
    g_calls.push_back(_tag + ".Awake");
  }
  void OnEnable() override { g_calls.push_back(_tag + ".OnEnable"); }
  void Start() override { g_calls.push_back(_tag + ".Start"); }
  void OnDisable() override { g_calls.push_back(_tag + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(_tag + ".OnDestroy"); }

 private:
  std::string _tag;
};

class LifecycleTest : public TestSupport::EngineFixture {
 protected:
  LifecycleTest() { g_calls.clear(); }
};

TEST_F(LifecycleTest, HooksRunInEngineOrder) {
  auto& go = Make("a");
  go.AddComponent<Recorder>();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  Frames(1);
  go.SetActive(false);
  Scene::Destroy(&go);
  Frames(1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, BuiltInactiveWakesAtFirstActivation) {
  auto& go = Make("a");
  go.SetActive(false);
  go.AddComponent<Recorder>();
  Frames(2);
  EXPECT_TRUE(g_calls.empty());
  go.SetActive(true);
  Frames(1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start"}));
}

TEST_F(LifecycleTest, ActivationFollowsTheHierarchy) {
  auto& parent = Make("p");
  auto& child = Make("c", &parent.transform());
  child.AddComponent<Recorder>("c");
  g_calls.clear();
  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  child.SetActive(false);
  parent.SetActive(true);
  EXPECT_FALSE(child.activeInHierarchy());
  child.SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, TemplateHierarchyWakesAfterItIsBuilt) {
  const Template& t = TemplateLibrary::Register("lifecycle-test", [](GameObject& root) {
    auto& r = root.AddComponent<Recorder>("root");
    r.configured = 7;
    auto& child = root.scene().CreateGameObject("child", &root.transform());
    child.AddComponent<Recorder>("child");
  });
  auto& go = scene().Instantiate(t);
  EXPECT_EQ(go.GetComponent<Recorder>()->seenInAwake, 7);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
  EXPECT_NE(go.GetComponentInChildren<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, DestroyIsDeferredAndWeakHandlesNotice) {
  auto& go = Make("a");
  auto& r = go.AddComponent<Recorder>();
  Weak<Recorder> weak(&r);
  Weak<GameObject> weakGo(&go);
  Scene::Destroy(&go);
  EXPECT_TRUE(weak);  // still there until the end of the frame
  EXPECT_TRUE(go.IsDestroyed());
  Frames(1);
  EXPECT_FALSE(weak);
  EXPECT_FALSE(weakGo);
  EXPECT_EQ(scene().ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingAParentDestroysChildren) {
  auto& parent = Make("p");
  auto& child = Make("c", &parent.transform());
  child.AddComponent<Recorder>("c");
  Weak<GameObject> weakChild(&child);
  Scene::Destroy(&parent);
  Frames(1);
  EXPECT_FALSE(weakChild);
  EXPECT_EQ(g_calls.back(), "c.OnDestroy");
}

TEST_F(LifecycleTest, DisabledBehaviourStartsWhenEnabled) {
  auto& go = Make("a");
  auto& r = go.AddComponent<Recorder>();
  r.SetEnabled(false);
  Frames(1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable"}));
  r.SetEnabled(true);
  Frames(1);
  EXPECT_EQ(g_calls.back(), "r.Start");
}

TEST_F(LifecycleTest, LookupsFindInterfacesUpAndDownTheHierarchy) {
  struct IThing {
    DASHERS_INTERFACE(IThing)
    virtual ~IThing() = default;
  };
  struct Thing : Behaviour, IThing {
    DASHERS_COMPONENT(Thing, Behaviour, IThing)
  };
  auto& parent = Make("p");
  auto& child = Make("c", &parent.transform());
  parent.AddComponent<Thing>();
  EXPECT_NE(child.GetComponentInParent<IThing>(), nullptr);
  EXPECT_EQ(child.GetComponent<IThing>(), nullptr);
  EXPECT_NE(parent.GetComponentInChildren<Thing>(), nullptr);
}

}  // namespace
