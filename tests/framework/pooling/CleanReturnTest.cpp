#include <gtest/gtest.h>

#include "PoolingFixture.h"
#include "framework/signals/Hub.h"
#include "framework/update/UpdateSystem.h"
#include "framework/update/UpdateSystemExt.h"
#include "platform/reactive/CompositeDisposable.h"
#include "platform/routines/Awaitables.h"

using Pooling::PoolingExt;

namespace PoolingTests {
namespace {

// An element that, while handed out, is updated every frame, runs a routine
// and listens to a Hub signal.
class Worker : public Pooling::PooledBehaviour, public UpdateSys::IUpdatable {
 public:
  DASHERS_COMPONENT(Worker, Pooling::PooledBehaviour)
  int updates = 0, routineSteps = 0, signals = 0;

  bool IsAvailable() const override { return true; }
  void Commission() override {
    gameObject().SetActive(true);
    UpdateSys::UpdateSystemExt::StartUpdate(this);
    StartRoutine(Tick());
    _handOut.Add(Data::Hub::GameStarted.Subscribe([this] { ++signals; }));
  }
  void Decommission() override {
    if (!IsCommissioned()) return;
    UpdateSys::UpdateSystemExt::StopUpdate(this);
    _handOut.Dispose();
    gameObject().SetActive(false);  // its routines stop with it
    PoolingExt::ReturnToPool(this);
  }
  void OnSystemUpdate(float) override { ++updates; }

 private:
  Platform::Routine Tick() {
    for (;;) {
      ++routineSteps;
      co_await Platform::NextFrame{};
    }
  }
  Platform::CompositeDisposable _handOut;
};

class CleanReturnTest : public PoolingFixture {
 protected:
  CleanReturnTest() {
    worker =
        &Platform::TemplateLibrary::Register("worker", [](Platform::GameObject& root) { root.AddComponent<Worker>(); });
  }
  const Platform::Template* worker = nullptr;
};

TEST_F(CleanReturnTest, RecycledElementBehavesLikeAFreshOne) {
  Frames(1);  // the poolers' own routines are running
  const std::size_t baseUpdates = UpdateSys::UpdateSystem::UpdateCount();
  const std::size_t baseRoutines = Platform::RoutineRunner::ActiveCount();
  const std::size_t baseListeners = Data::Hub::GameStarted.SubscriberCount();

  Worker* w = PoolingExt::Pool<Worker>(worker);
  Frames(3);
  Data::Hub::GameStarted.Fire();
  w->Decommission();
  Frames(2);  // registration changes take effect at the next pass
  EXPECT_EQ(UpdateSys::UpdateSystem::UpdateCount(), baseUpdates);
  EXPECT_EQ(Platform::RoutineRunner::ActiveCount(), baseRoutines);
  EXPECT_EQ(Data::Hub::GameStarted.SubscriberCount(), baseListeners);

  // Nothing runs while it waits in the pool.
  const int updates = w->updates, steps = w->routineSteps, signals = w->signals;
  Frames(3);
  Data::Hub::GameStarted.Fire();
  EXPECT_EQ(w->updates, updates);
  EXPECT_EQ(w->routineSteps, steps);
  EXPECT_EQ(w->signals, signals);

  // Handed out again next to a fresh one, both move in step.
  Worker* again = PoolingExt::Pool<Worker>(worker);
  ASSERT_EQ(again, w);
  Worker* fresh = PoolingExt::Pool<Worker>(worker);
  ASSERT_NE(fresh, w);
  Frames(4);
  Data::Hub::GameStarted.Fire();
  Data::Hub::GameStarted.Fire();
  EXPECT_EQ(again->updates - updates, fresh->updates);
  EXPECT_EQ(again->routineSteps - steps, fresh->routineSteps);
  EXPECT_EQ(again->signals - signals, 2);
  EXPECT_EQ(fresh->signals, 2);
  EXPECT_GT(fresh->updates, 0);
  EXPECT_EQ(UpdateSys::UpdateSystem::UpdateCount(), baseUpdates + 2);
  EXPECT_EQ(Platform::RoutineRunner::ActiveCount(), baseRoutines + 2);
  EXPECT_EQ(Data::Hub::GameStarted.SubscriberCount(), baseListeners + 2);
}

}  // namespace
}  // namespace PoolingTests
