/*
 * Runs dashers in a 40-unit arena whose opposite edges join, and checks that a body leaving at one
 * edge reappears at the other while its copies stay an arena width away. The fixture compares a
 * dasher's zones and copies with the bounds of its body. The first test calls that check inside
 * the teleport signal as well as after each frame, so a state that is wrong only for a moment also
 * shows. The second lets a dasher touch a copy and expects the distant real one to be eaten.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "closed_space/FakeObject.h"
#include "closed_space/RealDasher.h"
#include "closed_space/RealLeader.h"
#include "closed_space/RealObjectsBatch.h"
#include "closed_space/RealZone.h"
#include "dashers/Dasher.h"
#include "dashers/tower/Leader.h"
#include "dashers/tower/Tile.h"
#include "dashers/tower/TiledTower.h"
#include "framework/signals/Hub.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/RenderGroup.h"
#include "support/DasherWorld.h"

using ClosedSpace::RealZone;
using Dashers::Dasher;
using Platform::Vector3;

namespace {

class WrapAroundTest : public TestSupport::DasherWorld {
 protected:
  // Boxes that merely touch count as overlapping, because the comparisons include equality: the
  // ranges 0 to 2 and 2 to 5 overlap.
  static bool Overlap(const Platform::Bounds& a, const Platform::Bounds& b) {
    Vector3 amin = a.min(), amax = a.center + a.extents, bmin = b.min(), bmax = b.center + b.extents;
    return amin.x <= bmax.x && amax.x >= bmin.x && amin.y <= bmax.y && amax.y >= bmin.y && amin.z <= bmax.z &&
           amax.z >= bmin.z;
  }
  static const Platform::Bounds ZoneBounds(const RealZone* zone) {
    return zone->gameObject().GetComponent<Platform::BoxCollider>()->bounds();
  }
  // Every zone a real object lists overlaps the volume that tracks it, once;
  // its copies sit one arena width away across the edges.
  void CheckWrapState(Dasher& d, const Platform::Bounds& body, float size, const char* when) {
    const auto& zones = d.RealDasher()->RealZones();
    for (std::size_t i = 0; i < zones.size(); ++i) {
      EXPECT_TRUE(Overlap(ZoneBounds(zones[i]), body)) << when << ": stale zone " << i;
      EXPECT_EQ(std::count(zones.begin(), zones.end(), zones[i]), 1) << when;
    }
    // An ASSERT leaves only this helper; the calling test carries on after a failure here.
    ASSERT_NE(d.RealDasher()->HandlingZone(), nullptr) << when;
    Vector3 p = d.Position();
    int across = 0;
    for (auto* fake : d.RealDasher()->Fakes()) {
      Vector3 o = fake->Position() - p;
      // Per axis the offset may be 0 or the arena width either way, so (40, 0, 0), (0, 0, -40) and
      // (-40, 0, 40) pass. The length test rejects (0, 0, 0), a copy lying on the real dasher,
      // which the axis tests alone would accept.
      bool ok = (std::fabs(std::fabs(o.x) - size) < 1e-3f || std::fabs(o.x) < 1e-3f) &&
                (std::fabs(std::fabs(o.z) - size) < 1e-3f || std::fabs(o.z) < 1e-3f) && std::fabs(o.y) < 1e-3f &&
                glm::length(o) > 1.f;
      across += ok ? 1 : 0;
    }
    EXPECT_EQ(across, 3) << when;
  }
};

TEST_F(WrapAroundTest, DasherCrossingTheEastEdgeComesBackFromTheWest) {
  const float size = 40.f;
  Arena(size);
  Dasher& d = Spawn(false, Vector3(14.f, 0.f, 6.f), 8);
  d.ForceSetMoveDirection(Vector3(1.f, 0.f, 0.f));
  // The facing already agrees with the run direction, so no turn bends the path and z can be held
  // to 6 below.
  d.transform().SetForward(Vector3(1.f, 0.f, 0.f));
  int teleports = 0;
  Vector3 lastBefore{0.f}, firstAfter{0.f};
  auto& probe = Make("Probe");
  // Rewritten at each teleport, so it ends up holding the last departure, while firstAfter keeps
  // the first arrival.
  Data::Hub::BeforeDasherTeleported.Subscribe([&](Dasher*) { lastBefore = d.Position(); }).AddTo(probe);
  Data::Hub::AfterDasherTeleported
      .Subscribe([&](Dasher* who) {
        EXPECT_EQ(who, &d);
        if (++teleports == 1) firstAfter = d.Position();
        CheckWrapState(d, d.RealDasher()->_bodyCollider->bounds(), size, "right after the teleport");
      })
      .AddTo(probe);
  Frames(2);
  d.StartMovement();

  float minX = 1e9f, maxX = -1e9f;
  int frames = static_cast<int>(10.f / host->frameDelta());
  for (int f = 0; f < frames; ++f) {
    Frames(1);
    Vector3 p = d.Position();
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    EXPECT_NEAR(p.z, 6.f, 1e-3f);
    ASSERT_TRUE(d.CanBeConsumed());
    // The body can never be further out than the teleporters reach.
    ASSERT_LT(std::fabs(p.x), size * 0.5f + 1.f) << "frame " << f;
    CheckWrapState(d, d.RealDasher()->_bodyCollider->bounds(), size, "while running");
    const auto& leaderZones = d.TiledTower()->Leader()->RealObject()->RealZones();
    const auto& batchZones = d.TiledTower()->_realObjectBatch->RealZones();
    // A zone listed by the leader's figure has to be listed by the tile batch too, or figure and
    // tiles could be placed by different zones.
    for (auto* z : leaderZones) EXPECT_NE(std::find(batchZones.begin(), batchZones.end(), z), batchZones.end());
    // The tiles are drawn again an arena's width away, across one edge or both.
    const Platform::RenderGroup& group = *d.TiledTower()->_renderGroup;
    // Asserted before the loop because copyOffset is then read at 0, 1 and 2.
    ASSERT_EQ(group.copyCount(), 3) << "frame " << f;
    for (int i = 0; i < 3; ++i) {
      const Vector3 o = group.copyOffset(i);
      for (float axis : {o.x, o.z}) EXPECT_TRUE(std::fabs(axis) < 1e-3f || std::fabs(std::fabs(axis) - size) < 1e-3f);
      EXPECT_GT(glm::length(o), 1.f);
    }
  }
  // 10 s at the dasher's speed covers the arena more than once.
  EXPECT_GE(teleports, 2);
  // With size 40 a departure must lie beyond 18.5 and the arrival between -20 and -18.5: close to
  // the edge, yet inside it.
  EXPECT_GT(lastBefore.x, size * 0.5f - 1.5f);
  EXPECT_LT(firstAfter.x, -size * 0.5f + 1.5f);
  EXPECT_GT(firstAfter.x, -size * 0.5f);
  EXPECT_TRUE(Platform::VectorEquals(d.MovementDirection(), Vector3(1.f, 0.f, 0.f)));
  EXPECT_GT(d.transform().forward().x, 0.99f);
  EXPECT_LT(minX, -size * 0.5f + 2.f);
  EXPECT_GT(maxX, size * 0.5f - 2.f);
}

TEST_F(WrapAroundTest, BiggerDasherTouchingACopyAcrossTheEdgeEatsTheRealOne) {
  const float size = 40.f;
  Arena(size);
  // The real dashers stand 38.6 apart in x, so contact can come only through the copy at 19.3 - 40
  // = -20.7, which is 1.4 from the big one's line at -19.3.
  Dasher& small = Spawn(false, Vector3(19.3f, 0.f, 0.f), 3);
  Dasher& big = Spawn(false, Vector3(-19.3f, 0.f, -6.f), 10);
  Frames(2);
  // The small one's copy across the east edge waits just beyond the west edge.
  auto* copy = small.RealDasher()->GetNearestFakeFor(big.Position());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(Platform::VectorEquals(copy->Position(), small.Position() - Vector3(size, 0.f, 0.f)));
  big._interpolateDirection = false;
  big.ForceSetMoveDirection(Vector3(0.f, 0.f, 1.f));
  big.transform().SetForward(Vector3(0.f, 0.f, 1.f));
  big.StartMovement();
  // Ends at the meal, or after 120 frames so that a miss fails below instead of looping for ever.
  for (int f = 0; f < 120 && small.CanBeConsumed(); ++f) Frames(1);
  EXPECT_FALSE(small.CanBeConsumed());
  EXPECT_FALSE(small.gameObject().activeSelf());
  EXPECT_EQ(big.Mass(), 12);           // 3 tiles at half: 1.5 rounds to 2
  EXPECT_LT(big.Position().x, -19.f);  // it never crossed the edge
}

}  // namespace
