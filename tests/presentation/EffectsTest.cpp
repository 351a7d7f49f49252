/*
 * Checks pooled particle effects and blots, the particle part, and the animator that plays clips
 * through shader properties. The fixture supplies a pooler and a template whose effect drives two
 * recording emitters, so the tests can read which calls arrived instead of looking at particles.
 * Effects go round a cycle: handed out by Pool, updated until their lifetime ends or their owner
 * returns them, then parked for the next hand-out. The animator tests build on the same fixture
 * and read the values back from the renderer's property block. Where an exact frame or time
 * matters, a host with a frame length that is a power of two replaces the usual stepping.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/pooling/AutoPooler.h"
#include "framework/pooling/GenericPooler.h"
#include "framework/pooling/PoolingExt.h"
#include "framework/signals/Hub.h"
#include "framework/update/UpdateSystem.h"
#include "platform/core/Behaviour.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/core/Time.h"
#include "platform/host/HeadlessHost.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShaderProperty.h"
#include "presentation/BlotEffect.h"
#include "presentation/IParticleEmitter.h"
#include "presentation/ParticleEffect.h"
#include "presentation/ParticlePart.h"
#include "presentation/ShaderAnimData.h"
#include "presentation/ShaderAnimator.h"
#include "support/EngineFixture.h"

using Platform::Color;
using Pooling::PoolingExt;
using namespace Presentation;

namespace {

// Records what the effects ask of an emitter.
class RecordingEmitter : public Platform::Behaviour, public IParticleEmitter {
 public:
  // Being a component, it can sit on a template's root; being an IParticleEmitter, it can be given
  // to the effects in place of a real emitter.
  DASHERS_COMPONENT(RecordingEmitter, Platform::Behaviour)
  std::vector<std::string> calls;
  // Only the last colour is kept, and setting it adds nothing to calls, so the expected call lists
  // stay free of it.
  Color color{0.f};
  void Play() override { calls.push_back("play"); }
  void Stop() override { calls.push_back("stop"); }
  void Clear() override { calls.push_back("clear"); }
  void SetStartColor(const Color& c) override { color = c; }
};

// Adds nothing to the base class; it gives the tests a renderer component whose property block
// they can read.
class TestRenderer : public Platform::Renderer {
 public:
  DASHERS_COMPONENT(TestRenderer, Platform::Renderer)

 private:
};

class EffectsTest : public TestSupport::EngineFixture {
 protected:
  EffectsTest() {
    generic = &Make("Pooler").AddComponent<Pooling::GenericPooler>();
    // Two emitters on one root, so a test can tell that the effect passes its calls on to both and
    // not just to the first.
    burst = &Platform::TemplateLibrary::Register("test-burst", [](Platform::GameObject& root) {
      auto& a = root.AddComponent<RecordingEmitter>();
      auto& b = root.AddComponent<RecordingEmitter>();
      auto& fx = root.AddComponent<ParticleEffect>();
      fx.AddParticleSystem(&a);
      fx.AddParticleSystem(&b);
    });
  }
  // The fallback of -99 is a value no test expects, so a property that was never written cannot
  // pass for a real one, such as a start time of 0.
  static float PropertyOf(const Platform::Renderer& r, const char* name) {
    return r.propertyBlock().GetFloat(Platform::ShaderProperty::PropertyToID(name), -99.f);
  }

  Pooling::GenericPooler* generic = nullptr;
  const Platform::Template* burst = nullptr;
};

TEST_F(EffectsTest, ParticleEffectLivesItsLifetimePlusOneFrame) {
  // A frame length exact in binary, so a lifetime runs out on a known frame.
  Platform::HeadlessHost exact(*engine, 1.f / 64.f);
  struct Case {
    float lifeTime;
    int framesAlive;  // frames it is still handed out
  };
  for (const Case& c : {Case{1.f, 64}, Case{0.25f, 16}}) {
    SCOPED_TRACE(c.lifeTime);
    auto* fx = PoolingExt::Pool<ParticleEffect>(burst, Platform::Vector3(1.f, 0.f, 2.f));
    // A lifetime is picked up when the effect is handed out, so the effect goes back to the pool
    // and is fetched again before the frames are counted.
    fx->SetLifeTime(c.lifeTime);
    fx->Decommission();
    fx = PoolingExt::Pool<ParticleEffect>(burst);  // commissioned with the new lifetime
    auto* emitters = &fx->gameObject();
    int frames = 0;
    // The cap of 200 frames ends the loop if the effect never goes back; the longest case needs
    // 65.
    while (fx->IsCommissioned() && frames < 200) {
      exact.RunFrames(1);
      ++frames;
    }
    // The first update comes the frame after commissioning; after the
    // lifetime has run out it takes one more frame to go back.
    EXPECT_EQ(frames, c.framesAlive + 1);
    EXPECT_FALSE(emitters->activeSelf());
    // Still one element after several hand-outs: the same effect was used again each time.
    EXPECT_EQ(generic->FindPool(burst)->AvailableElementsCount(), 1);
  }
}

TEST_F(EffectsTest, UnlimitedEffectStaysUntilItsOwnerReturnsIt) {
  auto* fx = PoolingExt::Pool<ParticleEffect>(burst);
  fx->Decommission();
  // Set while the effect is parked, so it holds from the next hand-out on.
  fx->SetLimitLifeTime(false);
  const std::size_t baseline = UpdateSys::UpdateSystem::UpdateCount();
  fx = PoolingExt::Pool<ParticleEffect>(burst);
  // Well past the default lifetime: in the tests below, a limited effect is gone after 1.2 s.
  Seconds(3.f);
  EXPECT_TRUE(fx->IsCommissioned());
  EXPECT_EQ(UpdateSys::UpdateSystem::UpdateCount(), baseline);  // not even registered
  fx->Decommission();
  // A second return must change nothing. Were the effect put back twice, the pool would count two
  // available and could hand the same one to two owners.
  fx->Decommission();
  EXPECT_EQ(generic->FindPool(burst)->AvailableElementsCount(), 1);
  EXPECT_EQ(generic->FindPool(burst)->InUseElementsCount(), 0);
}

TEST_F(EffectsTest, EmittersPlayOnEveryHandOutAndTakeTheColour) {
  auto* fx = PoolingExt::Pool<ParticleEffect>(burst);
  fx->SetColor({1.f, 0.f, 0.f, 1.f});
  // Long enough for the effect to run out and return by itself, so the next Pool call hands out
  // the same one.
  Seconds(1.2f);
  ASSERT_FALSE(fx->IsCommissioned());
  fx = PoolingExt::Pool<ParticleEffect>(burst);
  for (IParticleEmitter* e : fx->ParticleSystems()) {
    auto* rec = dynamic_cast<RecordingEmitter*>(e);
    // One "play" for each of the two hand-outs, on both emitters. The colour was set during the
    // first one and is still there in the second.
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"play", "play"}));
    EXPECT_EQ(rec->color, Color(1.f, 0.f, 0.f, 1.f));
  }
  auto& holder = Make("holder");
  fx->SetParent(&holder.transform());
  EXPECT_EQ(fx->transform().parent(), &holder.transform());
}

TEST_F(EffectsTest, RecycledEffectComesBackClean) {
  // One frame runs before this count and one before the later count, so both are taken at the same
  // point of the cycle.
  Frames(1);
  const std::size_t baseline = UpdateSys::UpdateSystem::UpdateCount();
  auto* fx = PoolingExt::Pool<ParticleEffect>(burst);
  Seconds(0.5f);
  fx->Decommission();  // returned early by its owner
  Frames(1);
  EXPECT_EQ(UpdateSys::UpdateSystem::UpdateCount(), baseline);
  auto* again = PoolingExt::Pool<ParticleEffect>(burst);
  // The rest of the test only means something if this is the returned effect and not a new one.
  ASSERT_EQ(again, fx);
  EXPECT_FLOAT_EQ(again->TimeLeft(), again->LifeTime());  // a full lifetime again
  // The first use already spent 0.5 s. If that still counted, the effect would be at 1.4 s and
  // gone; with a fresh lifetime it is still out at 0.9 s and back in the pool at 1.1 s.
  Seconds(0.9f);
  EXPECT_TRUE(again->IsCommissioned());
  Seconds(0.2f);
  EXPECT_FALSE(again->IsCommissioned());
}

TEST_F(EffectsTest, ParticlePartRestartsWhenEnabledAndStopsWhenDisabled) {
  auto& go = Make("part");
  auto& emitter = go.AddComponent<RecordingEmitter>();
  // The object is inactive while the part is added, so the part has its emitter before it is
  // enabled for the first time.
  go.SetActive(false);
  go.AddComponent<ParticlePart>().SetParticleSystem(&emitter);
  go.SetActive(true);
  go.SetActive(false);
  go.SetActive(true);
  // Enabling gives "clear" then "play", so no old particles remain when it starts again; disabling
  // gives "stop" alone.
  EXPECT_EQ(emitter.calls, (std::vector<std::string>{"clear", "play", "stop", "clear", "play"}));
}

TEST_F(EffectsTest, BlotColoursItsRendererAndGoesBackOnCleanup) {
  const Platform::Template* blot = &Platform::TemplateLibrary::Register("test-blot", [](Platform::GameObject& root) {
    auto& r = root.AddComponent<TestRenderer>();
    root.AddComponent<BlotEffect>().SetRenderer(&r);
  });
  PoolingExt::SustainPool(blot, 2, Platform::Vector3(2000.f));
  auto* a = PoolingExt::Pool<BlotEffect>(blot, Platform::Vector3(1.f, 0.f, 1.f));
  auto* b = PoolingExt::Pool<BlotEffect>(blot, Platform::Vector3(2.f, 0.f, 1.f));
  // Taken while the other two are still out, so it is a third blot. It goes back by hand, which
  // lets the cleanup meet one that is already in the pool.
  auto* parked = PoolingExt::Pool<BlotEffect>(blot);
  parked->Decommission();
  a->SetColor({0.2f, 0.4f, 0.6f, 1.f});
  auto* r = a->gameObject().GetComponent<TestRenderer>();
  ASSERT_TRUE(r->HasPropertyBlock());
  EXPECT_EQ(r->propertyBlock().GetVector(Platform::ShaderProperty::PropertyToID("_Color")),
            Platform::Vector4(0.2f, 0.4f, 0.6f, 1.f));

  Data::Hub::Cleanup.Fire();
  Pooling::GenericPool& pool = *generic->FindPool(blot);
  EXPECT_EQ(pool.InUseElementsCount(), 0);
  // Two blots returned by the cleanup and the one returned by hand. A fourth would mean the parked
  // blot had been put back twice.
  EXPECT_EQ(pool.AvailableElementsCount(), 3);
  EXPECT_FALSE(a->gameObject().activeSelf());
  EXPECT_FALSE(b->gameObject().activeSelf());
}

class ShaderAnimatorTest : public EffectsTest {
 protected:
  ShaderAnimatorTest() {
    auto& go = Make("walker");
    renderer = &go.AddComponent<TestRenderer>();
    animator = &go.AddComponent<ShaderAnimator>();
    animator->SetRenderer(renderer);
    // The position in this list is the index PlayState takes: 0 is idle, 1 is run. The states
    // point at the fixture's own members, which therefore have to outlive their use by the
    // animator.
    animator->SetStates({{&idle}, {&run}});
  }
  // The second value is sent as _TexIndex, the third is the clip's length in seconds, sent as
  // _Length.
  ShaderAnimData idle{"Idle", 3, 1.5f};
  ShaderAnimData run{"Run", 7, 2.f};
  TestRenderer* renderer = nullptr;
  ShaderAnimator* animator = nullptr;
};

TEST_F(ShaderAnimatorTest, PlayingStateSendsClipAndStartTime) {
  Seconds(0.5f);
  // No frame runs between this and PlayState, so both see the same time.
  const float t = Platform::Time::time();
  animator->PlayState(1);
  EXPECT_EQ(animator->CurrentStateIndex(), 1);
  EXPECT_FLOAT_EQ(PropertyOf(*renderer, "_TexIndex"), 7.f);
  EXPECT_FLOAT_EQ(PropertyOf(*renderer, "_Length"), 2.f);
  EXPECT_FLOAT_EQ(PropertyOf(*renderer, "_StartAnimTime"), t);

  // The playing state is not restarted, later or with a fraction.
  Seconds(0.5f);
  animator->PlayState(1);
  animator->PlayState(1, 0.9f);
  EXPECT_FLOAT_EQ(PropertyOf(*renderer, "_StartAnimTime"), t);

  animator->PlayState(0);
  EXPECT_FLOAT_EQ(PropertyOf(*renderer, "_TexIndex"), 3.f);
  EXPECT_FLOAT_EQ(PropertyOf(*renderer, "_StartAnimTime"), Platform::Time::time());
  // There are only two states. The bad index throws before anything changes, so state 0 stays the
  // current one.
  EXPECT_THROW(animator->PlayState(2), std::out_of_range);
  EXPECT_EQ(animator->CurrentStateIndex(), 0);
}

// The start time is the current time minus fraction times clip length, and at least 0. At 1.5 s
// with fraction 0.5 of a 2 s clip it is 1.5 - 1 = 0.5; at 0.375 s it would be -0.625 and becomes
// 0.
TEST_F(ShaderAnimatorTest, ClipFractionStartsInThePastButNeverBeforeZero) {
  // Frames of 1/16 s keep the clock exact.
  Platform::HeadlessHost exact(*engine, 1.f / 16.f);
  struct Case {
    float atTime;
    float fraction;
    float expectedStart;
  };
  // run is 2 s long.
  const Case cases[] = {{0.375f, 0.5f, 0.f}, {1.5f, 0.5f, 0.5f}, {1.5f, 0.f, 1.5f}, {3.f, 1.f, 1.f}};
  // The clock only runs forward, so the cases have to stay sorted by time. Two may share a time;
  // the second then runs no frame.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "time " << c.atTime << ", fraction " << c.fraction);
    while (Platform::Time::time() < c.atTime - 1e-4f) exact.RunFrames(1);
    ASSERT_FLOAT_EQ(Platform::Time::time(), c.atTime);
    animator->PlayState(0);  // leave the run state so it can start again
    animator->PlayState(1, c.fraction);
    EXPECT_FLOAT_EQ(PropertyOf(*renderer, "_StartAnimTime"), c.expectedStart);
  }
}

TEST_F(ShaderAnimatorTest, ColourGoesIntoTheSameBlock) {
  animator->PlayState(1);
  animator->SetColor({0.f, 1.f, 0.f, 1.f});
  EXPECT_EQ(animator->Color(), Color(0.f, 1.f, 0.f, 1.f));
  EXPECT_EQ(renderer->propertyBlock().GetVector(Platform::ShaderProperty::PropertyToID("_Color")),
            Platform::Vector4(0.f, 1.f, 0.f, 1.f));
  // Setting the colour must add to the block rather than replace it; with a fresh block this would
  // read -99.
  EXPECT_FLOAT_EQ(PropertyOf(*renderer, "_TexIndex"), 7.f);  // the clip values stay
}

}  // namespace
