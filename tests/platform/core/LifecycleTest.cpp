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
  // Googletest constructs a new fixture per test, so calls logged by an earlier test cannot leak
  // into the comparison.
  LifecycleTest() { g_calls.clear(); }
};

TEST_F(LifecycleTest, HooksRunInEngineOrder) {
  auto& go = Make("a");
  go.AddComponent<Recorder>();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  Frames(1);
  go.SetActive(false);
  // The object is already inactive, so destroying it must not log a second OnDisable.
  Scene::Destroy(&go);
  Frames(1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, BuiltInactiveWakesAtFirstActivation) {
  auto& go = Make("a");
  // Deactivated before the component is added, otherwise AddComponent would run Awake and OnEnable
  // at once.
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
  // Drops the Awake and OnEnable that AddComponent just logged.
  g_calls.clear();
  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  // The child is already inactive through its parent, so clearing its own flag logs nothing, and
  // the parent's return does not wake it. Its own SetActive(true) then gives the single OnEnable.
  // Start is absent because no frame runs.
  child.SetActive(false);
  parent.SetActive(true);
  EXPECT_FALSE(child.activeInHierarchy());
  child.SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, TemplateHierarchyWakesAfterItIsBuilt) {
  const Template& t = TemplateLibrary::Register("lifecycle-test", [](GameObject& root) {
    auto& r = root.AddComponent<Recorder>("root");
    // Set after AddComponent returns, yet Awake must see 7: hooks are held back until the whole
    // hierarchy is built.
    r.configured = 7;
    auto& child = root.scene().CreateGameObject("child", &root.transform());
    child.AddComponent<Recorder>("child");
  });
  auto& go = scene().Instantiate(t);
  EXPECT_EQ(go.GetComponent<Recorder>()->seenInAwake, 7);
  // Object by object, root first: the root is enabled before the child awakes. Registering the
  // template logged nothing, since g_calls was not cleared in between.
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
  // The object counts as destroyed at once, although its memory and its weak handles last until
  // the frame ends. After Frames(1) the references go and r dangle, so just the handles are read.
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

// While a subtree is freed, a destruction hook that looks over the scene
// sees only what is still there; objects freed before it are gone from every
// lookup and from the count. Objects that moved up the scene's list as others
// left are still freed where they now stand.
TEST_F(LifecycleTest, HooksDuringADestructionSeeOnlyWhatIsStillThere) {
  struct Seen {
    std::size_t count, visited, lookers;
    bool foundFirstChild;
  };
  static std::vector<Seen> seen;
  seen.clear();
  struct Looker : Behaviour {
    DASHERS_COMPONENT(Looker, Behaviour)
    void OnDestroy() override {
      Scene& s = gameObject().scene();
      std::size_t visited = 0;
      s.ForEachObject([&](const GameObject&) { ++visited; });
      std::vector<Looker*> lookers;
      s.FindObjectsOfType(lookers, true);
      // "c1" is inactive (its parent left play first): Find skips it anyway;
      // FindObjectOfType must walk past the freed ones without tripping.
      seen.push_back({s.ObjectCount(), visited, lookers.size(), s.FindObjectOfType<Looker>(true) != nullptr});
    }
  };
  auto& first = Make("keep1");
  auto& parent = Make("p");
  for (const char* name : {"c1", "c2", "c3"}) Make(name, &parent.transform()).AddComponent<Looker>();
  auto& last = Make("keep2");
  last.AddComponent<Looker>();
  Weak<GameObject> weakFirst(&first), weakLast(&last);
  Scene::Destroy(&parent);
  Frames(1);
  // The children go last first: c3 (six objects stand), c2, c1. Each is
  // marked for destruction only as its turn comes.
  ASSERT_EQ(seen.size(), 3u);
  const std::size_t counts[] = {6, 5, 4}, visits[] = {4, 3, 2}, lookers[] = {3, 2, 1};
  for (std::size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].count, counts[i]);
    EXPECT_EQ(seen[i].visited, visits[i]);
    EXPECT_EQ(seen[i].lookers, lookers[i]);
    EXPECT_TRUE(seen[i].foundFirstChild);
  }
  EXPECT_EQ(scene().ObjectCount(), 2u);
  // keep2 stood sixth and is second now; then first once keep1 is gone.
  Scene::Destroy(&first);
  Frames(1);
  EXPECT_FALSE(weakFirst);
  EXPECT_EQ(scene().ObjectCount(), 1u);
  seen.clear();
  Scene::Destroy(&last);
  Frames(1);
  EXPECT_FALSE(weakLast);
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_EQ(scene().ObjectCount(), 0u);
  std::size_t visited = 0;
  scene().ForEachObject([&](const GameObject&) { ++visited; });
  EXPECT_EQ(visited, 0u);
}

// The scene's teardown goes root by root in creation order, each subtree as
// a destruction does it: a child made before its root goes with that root,
// and a root made by a teardown hook goes last.
TEST_F(LifecycleTest, TeardownGoesRootByRootInCreationOrder) {
  struct Spawner : Behaviour {
    DASHERS_COMPONENT(Spawner, Behaviour)
    void OnDestroy() override {
      g_calls.push_back("r1.OnDestroy");
      gameObject().scene().CreateGameObject("late").AddComponent<Recorder>("late");
    }
  };
  auto& early = Make("early");
  early.AddComponent<Recorder>("early");
  auto& r1 = Make("r1");
  r1.AddComponent<Spawner>();
  auto& r2 = Make("r2");
  r2.AddComponent<Recorder>("r2");
  Make("b", &r1.transform()).AddComponent<Recorder>("b");
  early.transform().SetParent(&r2.transform());
  Frames(1);
  g_calls.clear();
  host.reset();
  engine.reset();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"b.OnDisable", "b.OnDestroy", "r1.OnDestroy", "late.Awake",
                                               "late.OnEnable", "r2.OnDisable", "early.OnDisable", "early.OnDestroy",
                                               "r2.OnDestroy", "late.OnDisable", "late.OnDestroy"}));
}

// A component that leaves while it waits for its Start never starts: taken
// out before the frame, by an earlier Start of the same frame, or with its
// object. One that waited and started, then left, leaves no trace either.
TEST_F(LifecycleTest, AComponentThatLeavesBeforeItsStartNeverStarts) {
  struct Killer : Behaviour {
    DASHERS_COMPONENT(Killer, Behaviour)
    Component* victim = nullptr;
    GameObject* victimObject = nullptr;
    void Start() override {
      g_calls.push_back("killer.Start");
      if (victim) Scene::Destroy(victim);
      if (victimObject) gameObject().scene().DestroyImmediate(*victimObject);
    }
  };
  auto& started = Make("started").AddComponent<Recorder>("started");
  Frames(1);
  auto& killer = Make("killer").AddComponent<Killer>();
  auto& early = Make("early").AddComponent<Recorder>("early");
  auto& holder = Make("holder");
  auto& byStart = holder.AddComponent<Recorder>("byStart");
  auto& withObject = Make("withObject").AddComponent<Recorder>("withObject");
  Make("after").AddComponent<Recorder>("after");
  killer.victim = &byStart;
  killer.victimObject = &withObject.gameObject();
  Scene::Destroy(&early);
  scene().DestroyImmediate(started.gameObject());
  g_calls.clear();
  auto& gone = Make("gone");
  gone.AddComponent<Recorder>("gone");
  scene().DestroyImmediate(gone);
  Frames(2);
  // Starts run before the frame's destructions; one asked to leave is passed over.
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"gone.Awake", "gone.OnEnable", "gone.OnDisable", "gone.OnDestroy", "killer.Start",
                                      "withObject.OnDisable", "withObject.OnDestroy", "after.Start", "early.OnDisable",
                                      "early.OnDestroy", "byStart.OnDisable", "byStart.OnDestroy"}));
}

TEST_F(LifecycleTest, DisabledBehaviourStartsWhenEnabled) {
  auto& go = Make("a");
  auto& r = go.AddComponent<Recorder>();
  // Disabled before its first frame, so Start stays pending instead of being lost; it runs in the
  // first frame after enabling.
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
