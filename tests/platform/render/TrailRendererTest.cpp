#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/core/Time.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/TrailRenderer.h"

using namespace Platform;

namespace {

class TrailTest : public RenderFixture {
 protected:
  void SetUp() override {
    GameObject& go = Make("Trail");
    trail = &go.AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.1f;
  }
  // Moves the trail's object along +z by `step` each frame.
  void Move(int frames, float step) {
    for (int i = 0; i < frames; ++i) {
      trail->transform().Translate({0.f, 0.f, step});
      Frames(1);
    }
  }
  TrailRenderer* trail = nullptr;
};

}  // namespace

TEST_F(TrailTest, PointsFollowMovementAndExpireAfterTheTrailTime) {
  Move(30, 0.2f);  // half a second of movement
  const int count = trail->positionCount();
  EXPECT_GE(count, 29);
  // Oldest first, along the path.
  for (int i = 1; i < count; ++i) EXPECT_GT(trail->GetPosition(i).z, trail->GetPosition(i - 1).z);
  // Standing still: no new points; the old ones leave once older than the time.
  Seconds(0.25f);
  const int half = trail->positionCount();
  EXPECT_LT(half, count);
  EXPECT_GT(half, 0);
  for (int i = 0; i < half; ++i) EXPECT_LE(Time::time() - trail->GetPointTime(i), trail->time);
  Seconds(0.3f);
  EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(TrailTest, SmallStepsAddNoPointsAndClearEmpties) {
  Move(1, 0.f);
  const int start = trail->positionCount();
  Move(5, 0.01f);  // 5 cm in all: below the vertex distance
  EXPECT_EQ(trail->positionCount(), start);
  Move(5, 0.3f);
  EXPECT_EQ(trail->positionCount(), start + 5);
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
  trail->emitting = false;
  Move(5, 0.3f);
  EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(TrailTest, RibbonFadesFromHeadToTail) {
  Move(10, 0.2f);
  RenderQueue q;
  RenderContext ctx;
  ctx.cameraPosition = {5.f, 5.f, 0.f};
  trail->CollectDraws(q, ctx);
  ASSERT_EQ(q.size(), 1u);
  const Mesh& ribbon = *q.items()[0].mesh;
  ASSERT_GE(ribbon.vertices.size(), 4u);
  // Two vertices a point; the oldest end is the most transparent.
  EXPECT_LT(ribbon.vertices.front().color.a, ribbon.vertices.back().color.a);
  EXPECT_EQ(ribbon.indices.size(), (ribbon.vertices.size() / 2 - 1) * 6);
}

TEST_F(TrailTest, BoundsCoverTheHeadAndEveryPointWithHalfTheWidth) {
  trail->startWidth = 0.6f;
  trail->endWidth = 0.2f;
  trail->transform().SetPosition({1.f, 0.5f, 0.f});
  Frames(1);
  Move(10, 0.3f);
  trail->transform().SetPosition({-2.f, 0.5f, 3.f});  // the head, not yet a point
  ASSERT_GT(trail->positionCount(), 5);
  const Bounds b = trail->worldBounds();
  // Points run from z = 0 to z = 3 at x = 1; the head is at x = -2.
  const Vector3 lo = b.min(), hi = b.center + b.extents;
  EXPECT_NEAR(lo.x, -2.3f, 1e-4f);
  EXPECT_NEAR(hi.x, 1.3f, 1e-4f);
  EXPECT_NEAR(lo.y, 0.2f, 1e-4f);
  EXPECT_NEAR(hi.y, 0.8f, 1e-4f);
  EXPECT_NEAR(lo.z, trail->GetPosition(0).z - 0.3f, 1e-4f);
  EXPECT_NEAR(hi.z, 3.3f, 1e-4f);
}

// The box is kept as points come and go rather than read from every point:
// on a path that doubles back and turns (so the oldest point is now the
// extreme, now not), through a full ring whose oldest points are pushed out,
// after a pause that expires every point, and after a clear, it is each frame
// what the points and the head span, with half the widest width around.
TEST_F(TrailTest, TheBoxIsWhatThePointsAndTheHeadSpanWhateverThePath) {
  trail->startWidth = 0.2f;
  trail->endWidth = 0.5f;
  struct Phase {
    const char* name;
    float time;
    int frames;
    Vector3 (*at)(int frame);
  };
  const Phase phases[] = {
      {"doubling back", 0.5f, 150,
       [](int f) {
         return Vector3(std::sin(static_cast<float>(f) * 0.11f) * 4.f, 0.f, static_cast<float>(f % 40) * 0.2f);
       }},
      {"turning", 0.3f, 120,
       [](int f) {
         const float a = static_cast<float>(f) * 0.2f;
         return Vector3(std::cos(a) * 3.f, static_cast<float>(f % 7) * 0.1f, std::sin(a) * 2.f);
       }},
      {"a full ring", 60.f, 700,
       [](int f) { return Vector3(static_cast<float>(f % 300) * 0.15f, 0.f, static_cast<float>(f / 300) * 0.5f); }},
      {"standing until all expire", 0.2f, 30, [](int) { return Vector3(1.f, 2.f, 3.f); }},
      {"after a clear", 0.5f, 40, [](int f) { return Vector3(-static_cast<float>(f) * 0.3f, 0.f, 0.f); }},
  };
  for (const Phase& phase : phases) {
    trail->time = phase.time;
    if (std::string(phase.name) == "after a clear") trail->Clear();
    for (int f = 0; f < phase.frames; ++f) {
      trail->transform().SetPosition(phase.at(f));
      Frames(1);
      Vector3 lo = trail->transform().position(), hi = lo;
      for (int i = 0; i < trail->positionCount(); ++i) {
        lo = glm::min(lo, trail->GetPosition(i));
        hi = glm::max(hi, trail->GetPosition(i));
      }
      const Bounds b = trail->worldBounds();
      const Vector3 expectedLo = lo - Vector3(0.25f), expectedHi = hi + Vector3(0.25f);
      for (int axis = 0; axis < 3; ++axis) {
        ASSERT_NEAR(b.min()[axis], expectedLo[axis], 1e-4f) << phase.name << ", frame " << f << ", axis " << axis;
        ASSERT_NEAR(b.max()[axis], expectedHi[axis], 1e-4f) << phase.name << ", frame " << f << ", axis " << axis;
      }
    }
    const std::string name = phase.name;
    if (name == "a full ring") {
      EXPECT_EQ(trail->positionCount(), TrailRenderer::kMaxPoints);
    } else if (name == "standing until all expire") {
      EXPECT_EQ(trail->positionCount(), 0);
    }
  }
}
