/*
 * Queues objects and components for destruction within one frame and checks through weak
 * references that running the frame removes them all.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Scene.h"
#include "platform/core/Weak.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

using DestroyQueueTest = TestSupport::EngineFixture;

class Marker : public Behaviour {
 public:
  DASHERS_COMPONENT(Marker, Behaviour)

 private:
};

TEST_F(DestroyQueueTest, EverythingQueuedInOneFrameIsGoneAtItsEnd) {
  auto& parent = Make("parent");
  std::vector<Weak<GameObject>> objects{
      &Make("a"), &Make("b"), &Make("c"), &parent, &Make("child", &parent.transform()), &Make("d")};
  // The holder itself is not queued, so it outlives its markers and can still be asked for them at
  // the end.
  auto& holder = Make("holder");
  std::vector<Weak<Marker>> markers{&holder.AddComponent<Marker>(), &holder.AddComponent<Marker>(),
                                    &holder.AddComponent<Marker>()};
  for (auto& m : markers) Scene::Destroy(m.Get());
  // The child is queued after its parent, which takes it down first.
  for (auto& o : objects) Scene::Destroy(o.Get());
  Frames(1);
  // A Weak tests false once its target is gone; a raw pointer kept across the frame would dangle.
  for (auto& o : objects) EXPECT_FALSE(o);
  for (auto& m : markers) EXPECT_FALSE(m);
  EXPECT_EQ(holder.GetComponent<Marker>(), nullptr);
}

}  // namespace
