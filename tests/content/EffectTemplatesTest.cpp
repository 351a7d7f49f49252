/*
 * Tests the path of effect settings from JSON text to pooled effects. Loading has to yield usable
 * values whatever the file holds: a damaged document gives the defaults and an error, a bad field
 * gives that field's default and a warning. The last test registers templates from hand-set
 * values, pools each effect and follows it until it goes back to the pool, by its lifetime or by
 * the cleanup signal. A LogCapture is created just before each load, so its counts belong to that
 * load.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "content/EffectSettings.h"
#include "content/EffectTemplates.h"
#include "framework/pooling/GenericPooler.h"
#include "framework/pooling/PoolingExt.h"
#include "framework/signals/Hub.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/log/LogCapture.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShaderProperty.h"
#include "presentation/BlotEffect.h"
#include "presentation/ParticleEffect.h"
#include "support/EngineFixture.h"

using Content::EffectSettings;
using Platform::LogCapture;
using Platform::LogLevel;

namespace {

class EffectTemplatesTest : public TestSupport::EngineFixture {
 protected:
  // The console switch is static, so the destructor has to turn it on again for tests that follow.
  // Off, it keeps the errors provoked here out of the test output.
  EffectTemplatesTest() { Platform::Log::SetConsoleEnabled(false); }
  ~EffectTemplatesTest() override { Platform::Log::SetConsoleEnabled(true); }
  static std::string WriteFile(const std::string& name, const std::string& text) {
    std::string path = std::string(DASHERS_BINARY_DIR) + "/" + name;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is returned. Binary mode keeps the bytes as given, without newline translation.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
};

TEST_F(EffectTemplatesTest, ShippedAssetParsesCleanly) {
  LogCapture log;
  EffectSettings s = EffectSettings::Load(std::string(DASHERS_SOURCE_DIR) + "/assets/effects.json");
  // No entry of any level is accepted, so even a single field falling back with a warning fails
  // the shipped asset.
  EXPECT_EQ(log.Entries().size(), 0u);
  EXPECT_GT(s.tileBurst.count, 0);
  // Relations are compared rather than exact numbers, which leaves room to tune the asset:
  // confetti has more particles than a tile burst and outlives a hit puff.
  EXPECT_GT(s.victoryConfetti.count, s.tileBurst.count);
  EXPECT_GT(s.victoryConfetti.lifeTime, s.bulletHitPuff.lifeTime);
  EXPECT_GT(s.blotSize, 0.f);
}

TEST_F(EffectTemplatesTest, DamagedFilesFallBackToDefaultsWithALogLineNamingThem) {
  const EffectSettings defaults;
  struct Case {
    const char* file;
    std::string text;
    LogLevel level;
  };
  // Text that does not parse, or whose top level is not an object, counts as an error; a good
  // object with unusable fields is a warning. The binary case passes its length of 4, because its
  // leading zero byte would otherwise end the string at once. A count of 2.5 is refused rather
  // than rounded, and -1 and 100000 are out of range.
  const Case cases[] = {
      {"fx_empty.json", "", LogLevel::Error},
      {"fx_truncated.json", "{\"TileBurst\": {\"lifeTime\": 2", LogLevel::Error},
      {"fx_array.json", "[1, 2, 3]", LogLevel::Error},
      {"fx_binary.json", std::string("\x00\xff\xfe{", 4), LogLevel::Error},
      {"fx_types.json", "{\"TileBurst\": {\"lifeTime\": \"long\", \"count\": 2.5}, \"Blot\": 7}", LogLevel::Warning},
      {"fx_ranges.json", "{\"BulletHitPuff\": {\"lifeTime\": -1, \"count\": 100000}}", LogLevel::Warning},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = WriteFile(c.file, c.text);
    LogCapture log;
    EffectSettings s = EffectSettings::Load(path);
    EXPECT_GE(log.Count(c.level, c.file), 1);
    EXPECT_EQ(s.tileBurst.lifeTime, defaults.tileBurst.lifeTime);
    EXPECT_EQ(s.tileBurst.count, defaults.tileBurst.count);
    EXPECT_EQ(s.bulletHitPuff.lifeTime, defaults.bulletHitPuff.lifeTime);
    EXPECT_EQ(s.bulletHitPuff.count, defaults.bulletHitPuff.count);
    EXPECT_EQ(s.blotSize, defaults.blotSize);
  }
  LogCapture log;
  EffectSettings::Load(std::string(DASHERS_BINARY_DIR) + "/no_such_effects.json");
  // A missing file must be reported exactly once, by name.
  EXPECT_EQ(log.Count(LogLevel::Error, "no_such_effects.json"), 1);
}

TEST_F(EffectTemplatesTest, GoodValuesSurviveNextToBadOnes) {
  LogCapture log;
  // Fields are judged one by one: 2.5 is kept although count beside it is text, and the warning
  // names the field as TileBurst.count.
  EffectSettings s = EffectSettings::Parse(
      "{\"TileBurst\": {\"lifeTime\": 2.5, \"count\": \"many\"}, \"VictoryConfetti\": {\"count\": 40}}", "inline");
  EXPECT_FLOAT_EQ(s.tileBurst.lifeTime, 2.5f);
  EXPECT_EQ(s.tileBurst.count, EffectSettings{}.tileBurst.count);
  EXPECT_EQ(s.victoryConfetti.count, 40);
  EXPECT_EQ(log.Count(LogLevel::Warning, "TileBurst.count"), 1);
}

TEST_F(EffectTemplatesTest, TemplatesAreRegisteredWithTheirLifetimesAndPool) {
  EffectSettings s;
  // The three lifetimes differ, so templates registered with each other's values would be noticed.
  s.tileBurst.lifeTime = 0.75f;
  s.victoryConfetti.lifeTime = 2.f;
  s.bulletHitPuff.lifeTime = 0.25f;
  Content::RegisterEffectTemplates(s);
  // The pooler has to be in the scene before the first Pool call; no later line uses the pointer.
  auto* pooler = &Make("Pooler").AddComponent<Pooling::GenericPooler>();
  (void)pooler;

  struct Case {
    const char* name;
    float lifeTime;
  };
  for (const Case& c : {Case{Content::EffectNames::TileBurst, 0.75f}, Case{Content::EffectNames::VictoryConfetti, 2.f},
                        Case{Content::EffectNames::BulletHitPuff, 0.25f}}) {
    SCOPED_TRACE(c.name);
    const Platform::Template* t = Platform::TemplateLibrary::Find(c.name);
    ASSERT_NE(t, nullptr);
    auto* fx = Pooling::PoolingExt::Pool<Presentation::ParticleEffect>(t, Platform::Vector3(0.f, 1.f, 0.f));
    ASSERT_NE(fx, nullptr);
    EXPECT_FLOAT_EQ(fx->LifeTime(), c.lifeTime);
    auto* particles = fx->gameObject().GetComponentInChildren<Platform::ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    EXPECT_TRUE(particles->isPlaying()) << "commissioning plays the burst";
    // With this off, the burst seen playing above was started by commissioning and not by the
    // particle system waking. A pooled effect needs that, since it is commissioned again without
    // being created anew.
    EXPECT_FALSE(particles->playOnAwake);
    // A tenth of a second past the lifetime leaves room for the frame on which the effect returns:
    // 0.75 becomes 0.85 s.
    Seconds(c.lifeTime + 0.1f);
    EXPECT_FALSE(fx->IsCommissioned());
  }

  const Platform::Template* blot = Platform::TemplateLibrary::Find(Content::EffectNames::Blot);
  ASSERT_NE(blot, nullptr);
  auto* b = Pooling::PoolingExt::Pool<Presentation::BlotEffect>(blot, Platform::Vector3(3.f, 0.f, 3.f));
  ASSERT_NE(b, nullptr);
  b->SetColor({1.f, 0.f, 1.f, 1.f});
  auto* r = b->gameObject().GetComponent<Platform::Renderer>();
  ASSERT_NE(r, nullptr);
  // The colour is read from this renderer's property block, which is where SetColor has to put it.
  EXPECT_EQ(r->propertyBlock().GetVector(Platform::ShaderProperty::PropertyToID("_Color")),
            Platform::Vector4(1.f, 0.f, 1.f, 1.f));
  // The blot is given no lifetime in this test; the cleanup signal is what sends it back.
  Data::Hub::Cleanup.Fire();
  EXPECT_FALSE(b->IsCommissioned());
}

}  // namespace
