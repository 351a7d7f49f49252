/*
 * Tests how many particles a system holds over time and when it counts as playing. MakeSystem sets
 * up a burst of 20 with a 0.2 s duration, and each test then changes lifetimes, looping, rate or
 * cap and lets simulated time pass.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderQueue.h"

using namespace Platform;

namespace {

class ParticleTest : public RenderFixture {
 protected:
  ParticleSystem& MakeSystem(bool playOnAwake, float lifeMin, float lifeMax) {
    GameObject& go = scene().CreateGameObject("Effect");
    go.SetActive(false);  // configure before Awake, as a template does
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.playOnAwake = playOnAwake;
    ps.startLifetime = {lifeMin, lifeMax};
    ps.burstCount = 20;
    ps.duration = 0.2f;
    // Awake runs now, with the fields above in place. With playOnAwake the burst is already out on
    // return, and the tests count it before any frame.
    go.SetActive(true);
    return ps;
  }
};

}  // namespace

TEST_F(ParticleTest, BurstLivesItsLifetimeThenStopsPlaying) {
  ParticleSystem& ps = MakeSystem(true, 0.5f, 1.f);
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_EQ(ps.particleCount(), 20);
  // The 0.2 s duration is over by now, but living particles keep the system playing.
  Seconds(0.45f);
  EXPECT_EQ(ps.particleCount(), 20);  // nobody dies before the shortest lifetime
  EXPECT_TRUE(ps.isPlaying());
  Seconds(0.6f);
  EXPECT_EQ(ps.particleCount(), 0);  // everybody is dead after the longest
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_FALSE(ps.isAlive());
}

TEST_F(ParticleTest, ParticlesFallUnderGravityWithTheStartColour) {
  ParticleSystem& ps = MakeSystem(false, 2.f, 2.f);
  ps.SetStartColor({0.1f, 0.9f, 0.2f, 1.f});
  ps.Play();
  std::vector<float> vy;
  for (auto& p : ps.particles()) vy.push_back(p.velocity.y);
  // Gravity takes 9.81 * 0.5 = 4.905 off each upward speed, well within the 2 s lifetime.
  Seconds(0.5f);
  ASSERT_EQ(ps.particles().size(), vy.size());
  // Swap-removal never happened (nobody died), so the order is kept.
  for (std::size_t i = 0; i < vy.size(); ++i) EXPECT_NEAR(ps.particles()[i].velocity.y, vy[i] - 9.81f * 0.5f, 0.05f);
  RenderQueue q;
  ps.CollectDraws(q, RenderContext{});
  ASSERT_EQ(q.size(), vy.size());
  EXPECT_EQ(q.items()[0].color, Color(0.1f, 0.9f, 0.2f, 1.f));
}

TEST_F(ParticleTest, StopClearAndTheParticleCap) {
  ParticleSystem& ps = MakeSystem(true, 1.f, 1.f);
  ps.Stop();
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_EQ(ps.particleCount(), 20);  // live particles finish their lives
  Frames(1);
  EXPECT_EQ(ps.particleCount(), 20);
  ps.Clear();
  EXPECT_EQ(ps.particleCount(), 0);
  ps.Play();
  // Passing true also removes the burst that Play has just emitted.
  ps.Stop(true);
  EXPECT_EQ(ps.particleCount(), 0);
  ps.maxParticles = 25;
  ps.Play();
  // 20 from the burst plus 100 would be 120; the cap keeps 25.
  ps.Emit(100);
  EXPECT_EQ(ps.particleCount(), 25);
}

TEST_F(ParticleTest, LoopingBurstsAgainAndRateEmitsOverTime) {
  ParticleSystem& ps = MakeSystem(false, 5.f, 5.f);
  ps.looping = true;
  ps.Play();
  // Bursts fall at 0 and 0.2 s, the next only at 0.4 s. With 5 s lifetimes none has died, which
  // gives 40.
  Seconds(0.25f);  // one loop of 0.2 s
  EXPECT_EQ(ps.particleCount(), 40);
  EXPECT_TRUE(ps.isPlaying());
  ps.Stop(true);
  ps.looping = false;
  ps.burstCount = 0;
  ps.rateOverTime = 30.f;
  ps.duration = 10.f;
  ps.Play();
  Seconds(1.f);
  // 30 per second for one second, give or take one for where the frames fall.
  EXPECT_NEAR(ps.particleCount(), 30, 1);
}
