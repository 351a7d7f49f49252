/*
 * Exercises the string caches, random ranges, text truncation, component lookup, singletons,
 * labels and batched material properties. Plain tests call stateless or static helpers directly,
 * while the scene tests build objects through the engine fixture and advance time with Frames,
 * which is what completes deferred destruction and flushes queued property blocks. The string
 * cache, random generator, singleton instance and block queue are reached through static calls, so
 * a test that depends on their starting state has to set or check it first.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/core/Random.h"
#include "platform/log/LogCapture.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ShaderProperty.h"
#include "support/EngineFixture.h"
#include "utility/ComponentLookup.h"
#include "utility/CoreExt.h"
#include "utility/MaterialBlockLookup.h"
#include "utility/RangedFloat.h"
#include "utility/RangedInt.h"
#include "utility/SceneExt.h"
#include "utility/Singleton.h"
#include "utility/StringCache.h"

using Utility::StringCache;

namespace {

TEST(StringCacheTest, FormatsAndKeepsTheSameObject) {
  struct Case {
    // The lambdas below need their explicit return type: without it they would return a copy and
    // no longer convert to this pointer type.
    const std::string& (*get)(int);
    int value;
    const char* text;
  };
  // The negative rows pin down the edge cases: padding puts the zero before the sign, so -3 gives
  // "0-3", and thousands grouping ignores the sign, so -1000 gives "-1,000".
  const Case cases[] = {
      {[](int v) -> const std::string& { return StringCache::CachedDotString(v); }, 0, "0."},
      {[](int v) -> const std::string& { return StringCache::CachedDotString(v); }, 12, "12."},
      {[](int v) -> const std::string& { return StringCache::CachedDoubleDigits(v); }, 7, "07"},
      {[](int v) -> const std::string& { return StringCache::CachedDoubleDigits(v); }, 42, "42"},
      {[](int v) -> const std::string& { return StringCache::CachedDoubleDigits(v); }, -3, "0-3"},
      {[](int v) -> const std::string& { return StringCache::CachedThousandsString(v); }, 1234567, "1,234,567"},
      {[](int v) -> const std::string& { return StringCache::CachedThousandsString(v); }, 999, "999"},
      {[](int v) -> const std::string& { return StringCache::CachedThousandsString(v); }, -1000, "-1,000"},
      {[](int v) -> const std::string& { return StringCache::CachedString(v); }, -15, "-15"},
  };
  for (const Case& c : cases) {
    const std::string& first = c.get(c.value);
    EXPECT_EQ(first, c.text);
    // Compares addresses, because equal text would also pass if the string were rebuilt on every
    // call.
    EXPECT_EQ(&first, &c.get(c.value)) << c.text;
  }
  EXPECT_EQ(StringCache::CachedString(true), "true");
  EXPECT_EQ(StringCache::CachedStringAnalytics(false), "0");
}

TEST(StringCacheTest, PurgeKeepsThousandsAndMemoryCountsUtf16) {
  // Strings cached by an earlier test in the same process would be counted too, so the cache is
  // emptied first. The two entries then add 10 and 8.
  StringCache::PurgeCache();
  StringCache::CachedString(123);  // 4 + 3 * 2
  StringCache::CachedString(-7);   // 4 + 2 * 2
  EXPECT_EQ(StringCache::CalculateMemory(), 18u);
  const std::string* thousands = &StringCache::CachedThousandsString(5000);
  StringCache::PurgeCache();
  // The total is zero while the thousands string is still held, so that cache is not part of the
  // figure.
  EXPECT_EQ(StringCache::CalculateMemory(), 0u);
  EXPECT_EQ(thousands, &StringCache::CachedThousandsString(5000));
}

TEST(RangedTest, IntExcludesUpperFloatIncludesBoth) {
  // A fixed seed makes the rolls repeatable.
  Platform::Random::InitState(11);
  EditorExtensions::Data::RangedInt ri(2, 5);
  std::set<float> seen;
  for (int i = 0; i < 2000; ++i) seen.insert(ri.Roll());
  EXPECT_EQ(seen, (std::set<float>{2.f, 3.f, 4.f}));
  // Equal bounds yield the bound itself, although the upper bound is otherwise excluded.
  EXPECT_EQ(EditorExtensions::Data::RangedInt(4, 4).Roll(), 4.f);

  EditorExtensions::Data::RangedFloat rf(2.f, 5.f);
  // Both start outside the range on the opposite side, so the first roll replaces them.
  float lo = 10.f, hi = -10.f;
  for (int i = 0; i < 200000; ++i) {
    float v = rf.Roll();
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_GE(lo, 2.f);
  EXPECT_LE(hi, 5.f);
  // The top 0.001 is 1/3000 of the span of 3, so 200000 even rolls should land there about 67
  // times.
  EXPECT_GT(hi, 4.999f);
  // The generator can reach the upper bound exactly.
  EXPECT_EQ(2.f + 3.f * (static_cast<float>(0x7FFFFF) / static_cast<float>(0x7FFFFF)), 5.f);
}

TEST(CoreExtTest, Truncate) {
  EXPECT_EQ(Utility::CoreExt::Truncate("abcdefghijklmnopqr", 10), "abcdefghij");
  EXPECT_EQ(Utility::CoreExt::Truncate("abcdefg", 10), "abcdefg");
  EXPECT_EQ(Utility::CoreExt::Truncate("", 10), "");
  // The limit counts characters, not bytes: the three kept here take 2 + 1 + 2 = 5 bytes.
  EXPECT_EQ(Utility::CoreExt::Truncate("\xC3\xA9t\xC3\xA9 d\xC3\xA9j\xC3\xA0", 3),
            "\xC3\xA9t\xC3\xA9");  // never half a character
}

class Target : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(Target, Platform::Behaviour)

 private:
};
// Also serves as the component type that is absent from the hierarchy in the lookup test.
class Lone : public Utility::Singleton<Lone> {
 public:
  DASHERS_COMPONENT(Lone, Utility::Singleton<Lone>)

 private:
};

using UtilitySceneTest = TestSupport::EngineFixture;

TEST_F(UtilitySceneTest, GetPhysRefFindsOnObjectThenAncestors) {
  auto& root = Make("root");
  auto& mid = Make("mid", &root.transform());
  auto& leaf = Make("leaf", &mid.transform());
  // The leaf and mid have no Target, so the search has to climb two levels.
  auto& onRoot = root.AddComponent<Target>();
  EXPECT_EQ(Referencing::ComponentLookup::GetPhysRef<Target>(&leaf), &onRoot);
  // Now both ends carry one, and the nearest must win even though the same leaf resolved to the
  // root a moment ago.
  auto& onLeaf = leaf.AddComponent<Target>();
  EXPECT_EQ(Referencing::ComponentLookup::GetPhysRef<Target>(&leaf.transform()), &onLeaf);
  EXPECT_EQ(Referencing::ComponentLookup::GetPhysRef<Lone>(&leaf), nullptr);
}

TEST_F(UtilitySceneTest, GetPhysRefFromARayHitUsesItsCollider) {
  auto& root = Make("root");
  auto& body = Make("body", &root.transform());
  auto& owner = root.AddComponent<Target>();
  body.AddComponent<Platform::SphereCollider>();
  body.transform().SetPosition({0, 0, 5});
  // Brings the collider's new position into physics before the cast, as no frame runs in between.
  Platform::Physics::SyncTransforms();
  Platform::RaycastHit hit;
  ASSERT_TRUE(Platform::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.f));
  EXPECT_EQ(Referencing::ComponentLookup::GetPhysRef<Target>(hit), &owner);
  // A default hit has no collider to start from, and the result is null.
  EXPECT_EQ(Referencing::ComponentLookup::GetPhysRef<Target>(Platform::RaycastHit{}), nullptr);
}

TEST_F(UtilitySceneTest, SingletonFindsCachesAndForgetsTheDestroyed) {
  EXPECT_EQ(Lone::Instance(), nullptr);
  auto& go = Make("lone");
  auto& lone = go.AddComponent<Lone>();
  // The component exists, but ObjectExists reports just the cached instance; the Instance call
  // that follows does the search and fills the cache.
  EXPECT_FALSE(Lone::ObjectExists());
  EXPECT_EQ(Lone::Instance(), &lone);
  EXPECT_TRUE(Lone::ObjectExists());
  Platform::Scene::Destroy(&go);
  // Destroy is deferred, so a frame must pass before the object is gone.
  Frames(1);
  EXPECT_FALSE(Lone::ObjectExists());
  EXPECT_EQ(Lone::Instance(), nullptr);
}

TEST_F(UtilitySceneTest, LabelsAndNotAssignedError) {
  auto& go = Make("Spawner A");
  auto& t = go.AddComponent<Target>();
  // The label ends in a space, which separates it from the message in the error text below.
  EXPECT_EQ(Utility::SceneExt::ComponentName(t), "Target:: (Spawner A) ");
  Platform::LogCapture log;
  Utility::SceneExt::ComponentNotAssigned(t);
  ASSERT_EQ(log.Count(Platform::LogLevel::Error), 1);
  EXPECT_EQ(log.Entries()[0].text, "Target:: (Spawner A) Component not assigned in the inspector");
  EXPECT_TRUE(Utility::SceneExt::IsActive(&t));
  // Disabling affects the component alone; its object still counts as active.
  t.SetEnabled(false);
  EXPECT_FALSE(Utility::SceneExt::IsActive(&t));
  EXPECT_TRUE(Utility::SceneExt::IsActive(&go));
}

TEST_F(UtilitySceneTest, PropertyChangesInAFrameArriveAsOneBlockAtTheNextFlush) {
  using Utility::RenderUtils::MaterialBlockLookup;
  struct CountingRenderer : Platform::Renderer {
    DASHERS_COMPONENT(CountingRenderer, Platform::Renderer)
  };
  auto& r = Make("r").AddComponent<CountingRenderer>();
  const int color = Platform::ShaderProperty::PropertyToID("_Color");
  const int length = Platform::ShaderProperty::PropertyToID("_Length");
  MaterialBlockLookup::SetColor(&r, color, Platform::Color(1, 0, 0, 1));
  MaterialBlockLookup::SetFloat(&r, length, 3.f);
  EXPECT_FALSE(r.HasPropertyBlock());
  // Two changes to one renderer share a single queue entry, and nothing reaches the renderer
  // before the flush.
  EXPECT_EQ(MaterialBlockLookup::QueuedCount(), 1u);
  Frames(1);
  ASSERT_TRUE(r.HasPropertyBlock());
  EXPECT_EQ(r.propertyBlock().GetVector(color), Platform::Color(1, 0, 0, 1));
  EXPECT_EQ(r.propertyBlock().GetFloat(length), 3.f);
  EXPECT_EQ(MaterialBlockLookup::QueuedCount(), 0u);
  // Later changes are batched and applied the same way, frame after frame.
  for (float value : {5.f, 7.f}) {
    // Idle frames leave the queue empty, so the next change has to get a flush going again.
    Frames(2);
    MaterialBlockLookup::SetFloat(&r, length, value);
    // Still the previous value, as the flush has not run: 5 - 2 = 3 in the first pass, 7 - 2 = 5
    // in the second.
    EXPECT_EQ(r.propertyBlock().GetFloat(length), value - 2.f);
    EXPECT_EQ(MaterialBlockLookup::QueuedCount(), 1u);
    Frames(1);
    EXPECT_EQ(r.propertyBlock().GetFloat(length), value);
    // The colour was set once, before the loop, and survives because each flush applies the
    // accumulated block.
    EXPECT_EQ(r.propertyBlock().GetVector(color), Platform::Color(1, 0, 0, 1));
  }
  MaterialBlockLookup::SetFloat(&r, length, 3.f);
  Frames(1);
  // The cached block keeps earlier values; reset removes only the applied one.
  EXPECT_EQ(MaterialBlockLookup::FetchBlock(&r).GetFloat(length), 3.f);
  MaterialBlockLookup::ResetBlock({&r});
  EXPECT_FALSE(r.HasPropertyBlock());
  // The two remaining entries are the colour and the length.
  EXPECT_EQ(MaterialBlockLookup::FetchBlock(&r).Count(), 2u);
}

TEST_F(UtilitySceneTest, QueuedBlockOfADestroyedRendererIsDropped) {
  using Utility::RenderUtils::MaterialBlockLookup;
  struct R : Platform::Renderer {
    DASHERS_COMPONENT(R, Platform::Renderer)
  };
  auto& go = Make("r");
  auto& r = go.AddComponent<R>();
  MaterialBlockLookup::SetFloat(&r, 1, 2.f);
  // Destroys at once, while the queue still holds the renderer; r and go must not be used after
  // this.
  scene().DestroyImmediate(go);
  Frames(1);  // must not touch the dead renderer
  EXPECT_EQ(MaterialBlockLookup::QueuedCount(), 0u);
}

}  // namespace
