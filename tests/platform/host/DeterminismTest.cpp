/*
 * Runs twenty random walkers for 1000 frames without a window and compares what they record.
 * Updates and routines write into one shared trace, so a change in their order shows up as well as
 * a change in a value. Two runs from one seed must match exactly, and a third from another seed
 * must differ.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/update/UpdateSystem.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/host/Engine.h"
#include "platform/host/HeadlessHost.h"
#include "platform/routines/Awaitables.h"

namespace {

// A small busy scene: updatables that draw random numbers, routines that wait.
struct Walker : Platform::Behaviour, UpdateSys::IUpdatable {
  DASHERS_COMPONENT(Walker, Platform::Behaviour)

  std::vector<float>* trace = nullptr;
  void OnEnable() override { UpdateSys::UpdateSystem::StartUpdate(this); }
  void OnDisable() override { UpdateSys::UpdateSystem::StopUpdate(this); }
  void OnSystemUpdate(float dt) override {
    transform().Translate(Platform::Vector3(Platform::Random::Range(-1.f, 1.f), 0, dt));
    trace->push_back(transform().position().x);
  }
  void Start() override { StartRoutine(Blink()); }
  Platform::Routine Blink() {
    for (;;) {
      co_await Platform::WaitForSeconds{Platform::Random::Range(0.1f, 0.5f)};
      trace->push_back(Platform::Time::time());
    }
  }
};

std::vector<float> RunScene(unsigned seed) {
  // Declared before the engine, so it is destroyed after it and the walkers' pointers stay valid
  // while the engine shuts down.
  std::vector<float> trace;
  Platform::Engine engine;
  engine.Boot();
  // Seeded after Boot and before the first walker exists, so the walkers' draws start from a known
  // state.
  Platform::Random::InitState(seed);
  for (int i = 0; i < 20; ++i) engine.scene().CreateGameObject("w").AddComponent<Walker>().trace = &trace;
  Platform::HeadlessHost(engine).RunFrames(1000);
  // Goes in last, so a.back() can show that the run really covered 1000 frames.
  trace.push_back(static_cast<float>(Platform::Time::frameCount()));
  return trace;
}

TEST(DeterminismTest, SameSeedSameRunDifferentSeedDifferentRun) {
  auto a = RunScene(42), b = RunScene(42), c = RunScene(43);
  EXPECT_EQ(a.size(), b.size());
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(a.back(), 1000.f);
}

}  // namespace
