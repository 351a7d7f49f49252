#include <gtest/gtest.h>

#include "platform/core/Math.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

// Compares by component, since rotations through quaternions leave small rounding errors.
void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

void ExpectNear(const glm::vec4& a, const Vector3& b) {
  EXPECT_FLOAT_EQ(a.w, 1.f);
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

using TransformTest = TestSupport::EngineFixture;

TEST_F(TransformTest, LeftHandedYUpFrame) {
  auto& t = Make("t").transform();
  t.SetRotation(Euler(0, 90, 0));
  ExpectNear(t.forward(), Vec3::right);  // positive about up turns forward towards right
  ExpectNear(t.right(), Vec3::back);
  EXPECT_NEAR(SignedAngle(Vec3::forward, Vec3::right, Vec3::up), 90.f, 1e-4f);
  // A positive turn about the right axis tips forward downwards.
  t.SetRotation(Euler(90, 0, 0));
  ExpectNear(t.forward(), Vec3::down);
  ExpectNear(LookRotation(Vec3::left) * Vec3::forward, Vec3::left);
  // Three different angles, so a swapped axis or a wrong rotation order would show in the round
  // trip.
  ExpectNear(EulerAngles(Euler(10, 20, 30)), Vector3(10, 20, 30));
}

TEST_F(TransformTest, WorldValuesFollowTheParentLazily) {
  auto& parent = Make("p").transform();
  auto& child = Make("c", &parent).transform();
  // The child is written before its parent moves, so its world position must pick up the later
  // parent changes.
  child.SetLocalPosition({0, 0, 2});
  parent.SetPosition({10, 0, 0});
  parent.SetRotation(Euler(0, 90, 0));
  parent.SetLocalScale({2, 2, 2});
  // Scale, then turn, then move: (0,0,2) becomes (0,0,4), the 90 degree turn makes it (4,0,0), and
  // adding 10 gives 14.
  ExpectNear(child.position(), {14, 0, 0});
  EXPECT_NEAR(child.lossyScale().x, 2.f, 1e-5f);
  ExpectNear(child.InverseTransformPoint(child.position()), Vec3::zero);
  ExpectNear(parent.TransformPoint({0, 0, 1}), {12, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsOrMovesTheWorldPose) {
  auto& a = Make("a").transform();
  auto& b = Make("b").transform();
  auto& c = Make("c").transform();
  a.SetPosition({5, 0, 0});
  b.SetPosition({0, 0, 7});
  b.SetRotation(Euler(0, 180, 0));
  c.SetPosition({1, 2, 3});
  // Keeping the world pose rewrites the local one: (1,2,3) - (0,0,7) is (1,2,-4), and undoing the
  // 180 degree turn gives (-1,2,4).
  c.SetParent(&b, true);
  ExpectNear(c.position(), {1, 2, 3});
  c.SetParent(&a, false);  // local values kept, world moves with the new parent
  ExpectNear(c.localPosition(), {-1, 2, 4});
  // The kept local (-1,2,4) plus a's position (5,0,0); a has no rotation.
  ExpectNear(c.position(), {4, 2, 4});
  c.SetParent(nullptr, true);
  ExpectNear(c.position(), {4, 2, 4});
  EXPECT_EQ(a.childCount(), 0);
  // Puts a below c, so that the next call would close a loop.
  a.SetParent(&c);
  c.SetParent(&a);  // would make a cycle: refused
  EXPECT_EQ(c.parent(), nullptr);
}

TEST_F(TransformTest, WritesMarkOnceAndUnchangedValuesMarkNothing) {
  auto& parent = Make("p").transform();
  auto& child = Make("c", &parent).transform();
  child.SetLocalPosition({1, 0, 0});
  (void)child.position();
  // Baseline taken after the first write and read; the checks below compare against it, not
  // against an absolute count.
  const std::uint32_t start = child.version();
  // The same values again: nothing changes, nothing is marked.
  child.SetLocalPosition({1, 0, 0});
  child.SetLocalRotation(Identity());
  child.SetLocalScale(Vec3::one);
  child.SetLocalPositionAndRotation({1, 0, 0}, Identity());
  // The parent is at rest, so this world pose equals the current local one and must count as
  // unchanged.
  child.SetPositionAndRotation({1, 0, 0}, Identity());
  EXPECT_EQ(child.version(), start);
  // Position and rotation together: one mark, both applied.
  child.SetLocalPositionAndRotation({2, 0, 0}, Euler(0, 90, 0));
  EXPECT_EQ(child.version(), start + 1);
  ExpectNear(child.position(), {2, 0, 0});
  ExpectNear(child.forward(), Vec3::right);
  // Under a moved and turned parent, the world write lands in world space.
  parent.SetPositionAndRotation({10, 0, 0}, Euler(0, 90, 0));
  child.SetPositionAndRotation({10, 0, 3}, Euler(0, 180, 0));
  ExpectNear(child.position(), {10, 0, 3});
  ExpectNear(child.forward(), Vec3::back);
  // The offset from the parent is (0,0,3); undoing its 90 degree turn, which takes forward to
  // right, gives (-3,0,0).
  ExpectNear(child.localPosition(), {-3, 0, 0});
}

// The version answers "moved since I last looked" for whoever watches a
// transform (the cull, physics): each change to it or to any ancestor after
// a look gives a version unlike the one seen, however the counts add up.
TEST_F(TransformTest, EveryChangeAboveIsSeenBelowAfterEachLook) {
  struct World {
    Transform &a, &b, &grand, &x;
  };
  World w{Make("a").transform(), Make("b").transform(), Make("grand").transform(), Make("x").transform()};
  w.x.SetParent(&w.a, false);
  auto& leaf = Make("leaf", &w.x).transform();
  w.x.SetLocalPosition({1, 0, 0});
  struct Case {
    const char* name;
    void (*change)(World& w);
  };
  const Case cases[] = {
      {"a moves", [](World& v) { v.a.SetPosition(v.a.position() + Vec3::right); }},
      {"a turns",
       [](World& v) {
         v.a.Rotate({0, 15, 0});
       }},
      {"a scales", [](World& v) { v.a.SetLocalScale(v.a.localScale() * 2.f); }},
      // b has moved once less than a: the old sum of versions stayed put.
      {"to b, world moves", [](World& v) { v.x.SetParent(&v.b, false); }},
      {"back to a, world moves", [](World& v) { v.x.SetParent(&v.a, false); }},
      {"to b, world stays", [](World& v) { v.x.SetParent(&v.b, true); }},
      {"to the root", [](World& v) { v.x.SetParent(nullptr, false); }},
      {"under grand", [](World& v) { v.x.SetParent(&v.grand, false); }},
      {"grand moves",
       [](World& v) {
         v.grand.SetPosition({0, 0, -4});
       }},
      {"x itself moves",
       [](World& v) {
         v.x.SetLocalPosition({0, 3, 0});
       }},
  };
  // a moved three times, b twice, grand not at all.
  for (float p : {4.f, -2.f, 2.f}) w.a.SetPosition({p, 0, 0});
  for (float p : {-7.f, -61.f}) w.b.SetPosition({p, 0, 0});
  for (const Case& c : cases) {
    const std::uint32_t seenX = w.x.version(), seenLeaf = leaf.version();
    c.change(w);
    EXPECT_NE(leaf.version(), seenLeaf) << c.name;
    EXPECT_NE(w.x.version(), seenX) << c.name;
    // A second watcher that looked at the same moment sees it too.
    EXPECT_NE(leaf.version(), seenLeaf) << c.name << " (second watcher)";
  }
  // Changes while nobody looked are still seen at the next look.
  const std::uint32_t seen = leaf.version();
  w.grand.SetPosition({1, 0, 0});
  w.grand.SetPosition({2, 0, 0});
  w.x.SetParent(&w.a, false);
  w.x.SetParent(&w.grand, false);
  EXPECT_NE(leaf.version(), seen);
  // Nothing changed, nothing seen.
  const std::uint32_t still = leaf.version();
  (void)leaf.position();
  EXPECT_EQ(leaf.version(), still);
}

// World values are kept until something above changes, and a change walks
// down only through what was read since the last one. Each case starts with
// the leaf's world values read (so the whole chain is clean, or only part of
// it), makes a change, then judges the leaf's position against hand-worked
// figures and its version against the one seen before.
TEST_F(TransformTest, KeptWorldValuesFollowEveryChangeAbove) {
  struct World {
    Transform &root, &mid, &leaf, &other;
  };
  World w{Make("root").transform(), Make("mid").transform(), Make("leaf").transform(), Make("other").transform()};
  w.mid.SetParent(&w.root, false);
  w.leaf.SetParent(&w.mid, false);
  struct Case {
    const char* name;
    void (*change)(World& w);
    Vector3 leaf;  // where the leaf stands after the change
  };
  const Case cases[] = {
      {"the root moves after the leaf was read",
       [](World& v) {
         v.root.SetPosition({20, 0, 0});
       },
       {21, 0, 2}},
      {"the root moves twice, the middle read between",
       [](World& v) {
         v.root.SetPosition({30, 0, 0});
         ExpectNear(v.mid.position(), {30, 0, 2});  // the leaf stays unread
         v.root.SetPosition({40, 0, 0});
       },
       {41, 0, 2}},
      {"the leaf read alone, then the middle moves",
       [](World& v) {
         v.mid.SetLocalPosition({0, 0, 3});
         ExpectNear(v.leaf.position(), {41, 0, 3});
         v.mid.SetLocalPosition({0, 0, 4});
       },
       {41, 0, 4}},
      {"the middle goes under a scaled parent, world stays",
       [](World& v) {
         v.mid.SetParent(&v.other, true);
         ExpectNear(v.leaf.position(), {41, 0, 4});
         v.other.SetPosition({0, 6, 0});  // one up: the leaf follows
       },
       {41, 1, 4}},
      {"the middle goes under it again, local values kept",
       [](World& v) {
         v.mid.SetParent(&v.root, false);
         v.mid.SetLocalPosition({0, 0, 2});
         v.mid.SetLocalScale(Vec3::one);
         v.mid.SetParent(&v.other, false);  // other at (0, 6, 0), scale 2
       },
       {2, 6, 4}},
      {"back under the root, whose scale is zero",
       [](World& v) {
         v.mid.SetParent(&v.root, false);
         ExpectNear(v.leaf.position(), {41, 0, 2});
         v.root.SetLocalScale(Vec3::zero);
       },
       {40, 0, 0}},
      {"the scale comes back", [](World& v) { v.root.SetLocalScale(Vec3::one); }, {41, 0, 2}},
      {"the middle's object disabled, the root moved, the object enabled",
       [](World& v) {
         v.mid.gameObject().SetActive(false);
         v.root.SetPosition({50, 0, 0});
         ExpectNear(v.leaf.position(), {51, 0, 2});  // inactive objects still follow
         v.root.SetPosition({60, 0, 0});
         v.mid.gameObject().SetActive(true);
       },
       {61, 0, 2}},
      {"the root turns",
       [](World& v) {
         ExpectNear(v.mid.position(), {60, 0, 2});
         v.root.SetRotation(Euler(0, 90, 0));  // forward turns to right
       },
       {62, 0, -1}},
  };
  w.root.SetPosition({10, 0, 0});
  w.mid.SetLocalPosition({0, 0, 2});
  w.leaf.SetLocalPosition({1, 0, 0});
  w.other.SetPosition({0, 5, 0});
  w.other.SetLocalScale({2, 2, 2});
  ExpectNear(w.leaf.position(), {11, 0, 2});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::uint32_t seen = w.leaf.version();
    c.change(w);
    ExpectNear(w.leaf.position(), c.leaf);
    ExpectNear(w.leaf.localToWorldMatrix()[3], c.leaf);
    EXPECT_NE(w.leaf.version(), seen);
    const std::uint32_t now = w.leaf.version();
    (void)w.leaf.rotation();
    EXPECT_EQ(w.leaf.version(), now);
  }
  // Under the zero scale the whole subtree collapses onto the root.
  w.root.SetLocalScale(Vec3::zero);
  EXPECT_EQ(w.leaf.lossyScale(), Vec3::zero);
  EXPECT_FALSE(w.leaf.isWorldIdentity());
}

// Each watcher owns one bit of a transform's change byte: a change sets
// every bit, a watcher clears only its own. A watcher may clear its bit
// without reading the transform (the cull does, for a renderer it skips): a
// change above still raises it again.
TEST_F(TransformTest, AChangeRaisesEveryWatchersBitAndEachClearsOnlyItsOwn) {
  auto& root = Make("root").transform();
  auto& child = Make("child", &root).transform();
  auto& grandchild = Make("grandchild", &child).transform();
  std::uint8_t* flags = Transform::changeFlags();
  const std::uint32_t slot = child.changeSlot(Transform::kPhysicsWatcher);
  flags = Transform::changeFlags();  // a new slot may have moved the array
  EXPECT_EQ(flags[slot], Transform::kEveryWatcher) << "a new slot is news to every watcher";
  const std::uint32_t deep = grandchild.changeSlot(Transform::kCullWatcher);
  flags = Transform::changeFlags();
  auto clear = [&](std::uint32_t s, std::uint8_t bit) { flags[s] &= static_cast<std::uint8_t>(~bit); };
  // Each watcher reads what it watches and clears its bit.
  ExpectNear(grandchild.position(), {0, 0, 0});
  clear(slot, Transform::kPhysicsWatcher);
  EXPECT_EQ(flags[slot] & Transform::kPhysicsWatcher, 0);
  EXPECT_NE(flags[slot] & Transform::kCullWatcher, 0) << "the other watchers' bits stay";
  clear(slot, Transform::kEveryWatcher);
  clear(deep, Transform::kEveryWatcher);
  // An existing slot asked for again sets the caller's bit alone.
  EXPECT_EQ(child.changeSlot(Transform::kZoneWatcher), slot);
  EXPECT_EQ(flags[slot], Transform::kZoneWatcher);
  clear(slot, Transform::kZoneWatcher);
  root.SetPosition({1, 0, 0});
  EXPECT_EQ(flags[slot], Transform::kEveryWatcher);
  EXPECT_EQ(flags[deep], Transform::kEveryWatcher);
  // The root read again, everything below it unread: a watcher clears the
  // child's bit without a look, and the next change raises it anyway.
  (void)root.position();
  clear(slot, Transform::kPhysicsWatcher);
  root.SetPosition({2, 0, 0});
  EXPECT_EQ(flags[slot], Transform::kEveryWatcher);
  // A layer change raises every bit too, and moves no version.
  ExpectNear(grandchild.position(), {2, 0, 0});
  const std::uint32_t seen = grandchild.version();
  clear(deep, Transform::kEveryWatcher);
  grandchild.gameObject().SetLayer(5);
  EXPECT_EQ(flags[deep], Transform::kEveryWatcher);
  EXPECT_EQ(grandchild.version(), seen);
}

TEST_F(TransformTest, WorldIdentityHoldsOnlyWhileEveryAncestorIsAtRest) {
  auto& root = Make("root").transform();
  auto& mid = Make("mid", &root).transform();
  auto& leaf = Make("leaf", &mid).transform();
  EXPECT_TRUE(mid.isWorldIdentity());
  // Moving the leaf must affect the leaf alone, not the ancestor above it.
  leaf.SetLocalPosition({0, 1, 0});
  EXPECT_FALSE(leaf.isWorldIdentity());
  EXPECT_TRUE(mid.isWorldIdentity());
  // Each way of leaving rest, at the root, is seen two levels down.
  struct Case {
    const char* name;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
  };
  const Case cases[] = {
      {"moved", {0, 0, 1}, Identity(), Vec3::one},
      {"turned", Vec3::zero, Euler(0, 30, 0), Vec3::one},
      {"scaled", Vec3::zero, Identity(), {1, 2, 1}},
  };
  for (const Case& c : cases) {
    root.SetLocalPositionAndRotation(c.position, c.rotation);
    root.SetLocalScale(c.scale);
    EXPECT_FALSE(mid.isWorldIdentity()) << c.name;
    // A world write under the parent that left rest goes through its inverse.
    mid.SetPosition({3, 0, 0});
    ExpectNear(mid.position(), {3, 0, 0});
    // The world write left mid with a local offset of its own; it must be cleared, or mid would
    // not be at rest when the root returns.
    mid.SetLocalPosition(Vec3::zero);
    root.SetLocalPositionAndRotation(Vec3::zero, Identity());
    root.SetLocalScale(Vec3::one);
    // Leaving rest is not permanent: the answer turns true again, which also gives the next case a
    // clean start.
    EXPECT_TRUE(mid.isWorldIdentity()) << c.name;
  }
}

}  // namespace
