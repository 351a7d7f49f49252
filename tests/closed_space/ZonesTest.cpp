#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "closed_space/FakeObject.h"
#include "closed_space/FakeZone.h"
#include "closed_space/RealDasher.h"
#include "closed_space/RealLeader.h"
#include "closed_space/RealObject.h"
#include "closed_space/RealObjectsBatch.h"
#include "closed_space/RealZone.h"
#include "closed_space/Teleporter.h"
#include "closed_space/TeleporterTarget.h"
#include "content/DasherTemplates.h"
#include "dashers/Dasher.h"
#include "dashers/tower/Leader.h"
#include "dashers/tower/Tile.h"
#include "dashers/tower/TiledTower.h"
#include "food/Food.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderGroup.h"
#include "platform/render/Renderer.h"
#include "support/DasherWorld.h"

using ClosedSpace::FakeObject;
using ClosedSpace::FakeZone;
using ClosedSpace::RealObject;
using ClosedSpace::RealZone;
using Platform::Vector3;

namespace {

class ZonesTest : public TestSupport::DasherWorld {
 protected:
  // A zone with centre c and fake-zone centres f, without a trigger volume:
  // tests tell objects about it directly.
  RealZone& Zone(const Vector3& c, std::vector<Vector3> f) {
    auto& go = Make("Zone");
    go.transform().SetPosition(c);
    auto& zone = go.AddComponent<RealZone>();
    zone._center = &go.transform();
    for (const Vector3& p : f) {
      auto& fz = Make("FakeZone", &go.transform());
      // The positions in f are world positions although the fake zone is a child of the zone; the
      // placement checks subtract c from them.
      fz.transform().SetPosition(p);
      auto& fake = fz.AddComponent<FakeZone>();
      fake._center = &fz.transform();
      // The order of this list decides which copy goes where: copy 0 uses the first fake zone,
      // copy 1 the second.
      zone._fakeZones.push_back(&fake);
    }
    return zone;
  }
  // A real object with figure copies.
  RealObject& Real(const Vector3& p) {
    auto& go = Make("Real");
    go.transform().SetPosition(p);
    auto& real = go.AddComponent<RealObject>();
    // The template must already be registered, since the copies are made from it.
    real._fakeTemplate = Platform::TemplateLibrary::Find(Content::DasherTemplateNames::LeaderFake);
    // The root is the transform the copies mirror: the tests move, turn and scale it and expect
    // the copies to follow.
    real._root = &go.transform();
    return real;
  }
};

TEST_F(ZonesTest, CreatingCopiesTwiceMakesThreeAndSignalsOnce) {
  RealObject& real = Real(Vector3(0.f));
  int signals = 0;
  real.FakesCreated.Subscribe([&] { ++signals; }).AddTo(real.gameObject());
  real.CreateAllFakes();
  // The second call must neither add a second set of copies nor fire FakesCreated again.
  real.CreateAllFakes();
  EXPECT_EQ(real.Fakes().size(), 3u);
  EXPECT_EQ(signals, 1);
  EXPECT_TRUE(real.HasFakes);
  real.DecommissionFakes();
  EXPECT_TRUE(real.Fakes().empty());
  EXPECT_FALSE(real.HasFakes);
  // With no copies left the search has to answer null, so callers need to test its result.
  EXPECT_EQ(real.GetNearestFakeFor(Vector3(0.f)), nullptr);
}

TEST_F(ZonesTest, LastEnteredZoneHandlesAndLeavingHandsBack) {
  RealObject& real = Real(Vector3(0.f));
  RealZone& a = Zone(Vector3(0.f), {});
  RealZone& b = Zone(Vector3(1.f), {});
  real.OnZoneEnter(&a);
  real.OnZoneEnter(&b);
  EXPECT_EQ(real.HandlingZone(), &b);
  // A zone's own list holds the objects it handles, not those inside it: a is still in the real
  // object's list here, yet it has given the object up to b.
  EXPECT_EQ(a.RealObjects().size(), 0u);
  EXPECT_EQ(b.RealObjects().size(), 1u);
  real.OnZoneExit(&b);
  EXPECT_EQ(real.HandlingZone(), &a);
  EXPECT_EQ(a.RealObjects().size(), 1u);
  real.OnZoneExit(&a);
  // Leaving the last zone keeps it handling until another is entered.
  EXPECT_EQ(real.HandlingZone(), &a);
  EXPECT_TRUE(real.RealZones().empty());
  real.OnZoneEnter(&b);
  EXPECT_EQ(real.HandlingZone(), &b);
  // Entering b also has to take the object off a, which had kept handling it after the exit;
  // otherwise two zones would place the same copies.
  EXPECT_TRUE(a.RealObjects().empty());
}

TEST_F(ZonesTest, CopiesSitAtTheOffsetFromEachFakeZoneOnTheSameFrame) {
  const Vector3 c(10.f, 0.f, 10.f);
  const std::vector<Vector3> f{{-30.f, 0.f, 10.f}, {10.f, 0.f, -30.f}, {-30.f, 0.f, -30.f}};
  RealZone& zone = Zone(c, f);
  RealObject& real = Real(Vector3(17.f, 0.5f, 12.f));
  real._root->SetRotation(Platform::Euler(0.f, 35.f, 0.f));
  real._root->SetLocalScale(Vector3(1.f, 2.f, 1.f));
  // Copies exist before the zone is entered, so the zone's next update has something to place.
  real.CreateAllFakes();
  real.OnZoneEnter(&zone);
  Frames(1);
  const Vector3 p = real.Position();
  for (std::size_t i = 0; i < 3; ++i) {
    FakeObject* fake = real.Fakes()[i];
    // For i = 0: (17, 0.5, 12) - (10, 0, 10) = (7, 0.5, 2), and adding (-30, 0, 10) gives (-23,
    // 0.5, 12). The height carries over because both centres lie at 0.
    EXPECT_TRUE(Platform::VectorEquals(fake->Position(), p - c + f[i])) << i;
    EXPECT_NEAR(Platform::Angle(fake->Transform().rotation(), real.Rotation()), 0.f, 1e-3f);
    EXPECT_EQ(fake->Transform().localScale(), Vector3(1.f, 2.f, 1.f));
  }
  // Moved this frame: the zone's update in the same frame carries the copies.
  real._root->SetPosition(Vector3(18.f, 0.5f, 13.f));
  Frames(1);
  // The offset is now (8, 0.5, 3), so the corner copy belongs at (-22, 0.5, -27). A copy placed
  // from the previous frame's position would be off by 1 in x and z.
  EXPECT_TRUE(Platform::VectorEquals(real.Fakes()[2]->Position(), Vector3(18.f, 0.5f, 13.f) - c + f[2]));
  // Nearest copy: the one across the corner for a point out there.
  EXPECT_EQ(real.GetNearestFakeFor(Vector3(-40.f, 0.f, -40.f)), real.Fakes()[2]);
}

// The zone skips copies whose object, copies and zones all stand as it left
// them; each of those changing brings the copies to their places again.
TEST_F(ZonesTest, CopiesArePlacedAgainAfterAnythingTheyFollowChanged) {
  RealZone& zone = Zone(Vector3(10.f, 0.f, 10.f), {{-30.f, 0.f, 10.f}, {10.f, 0.f, -30.f}, {-30.f, 0.f, -30.f}});
  RealObject& real = Real(Vector3(17.f, 0.5f, 12.f));
  real.CreateAllFakes();
  real.OnZoneEnter(&zone);
  Frames(1);
  struct Case {
    const char* name;
    void (*change)(RealZone& zone, RealObject& real);
  };
  const Case cases[] = {
      {"nothing", [](RealZone&, RealObject&) {}},
      {"the object moves",
       [](RealZone&, RealObject& r) {
         r._root->SetPosition({18.f, 0.5f, 13.f});
       }},
      {"the object turns", [](RealZone&, RealObject& r) { r._root->SetRotation(Platform::Euler(0.f, 35.f, 0.f)); }},
      {"the object grows",
       [](RealZone&, RealObject& r) {
         r._root->SetLocalScale({1.f, 2.f, 1.f});
       }},
      {"a copy is pushed",
       [](RealZone&, RealObject& r) {
         r.Fakes()[1]->Transform().SetPosition({0.f, 9.f, 0.f});
       }},
      {"a fake zone moves",
       [](RealZone& z, RealObject&) {
         z._fakeZones[2]->transform().SetPosition({-31.f, 0.f, -30.f});
       }},
      {"new copies",
       [](RealZone&, RealObject& r) {
         r.DecommissionFakes();
         r.CreateAllFakes();
       }},
  };
  for (const Case& c : cases) {
    c.change(zone, real);
    Frames(1);
    const Vector3 p = real.Position(), centre = zone.CenterPosition();
    ASSERT_EQ(real.Fakes().size(), 3u) << c.name;
    for (std::size_t i = 0; i < 3; ++i) {
      const FakeObject* fake = real.Fakes()[i];
      EXPECT_TRUE(Platform::VectorEquals(fake->Position(), p - centre + zone._fakeZones[i]->CenterPosition()))
          << c.name << ", copy " << i;
      EXPECT_NEAR(Platform::Angle(fake->Transform().rotation(), real.Rotation()), 0.f, 1e-3f) << c.name;
      EXPECT_EQ(fake->Transform().localScale(), real._root->localScale()) << c.name;
    }
  }
}

TEST_F(ZonesTest, ZoneWithFewerFakeZonesPlacesOnlyThatMany) {
  RealZone& zone = Zone(Vector3(0.f), {{40.f, 0.f, 0.f}});
  RealObject& real = Real(Vector3(1.f, 0.f, 0.f));
  real.CreateAllFakes();
  // Copy 1 has no fake zone to match it, so it must keep whatever position it had on creation.
  Vector3 untouched = real.Fakes()[1]->Position();
  real.OnZoneEnter(&zone);
  Frames(1);
  EXPECT_TRUE(Platform::VectorEquals(real.Fakes()[0]->Position(), Vector3(41.f, 0.f, 0.f)));
  EXPECT_TRUE(Platform::VectorEquals(real.Fakes()[1]->Position(), untouched));
}

TEST_F(ZonesTest, ObjectInNoZoneHasNoHandlerAfterARefind) {
  // No arena is built and the spot is far out, so the refind can find no zone.
  Dashers::Dasher& d = Spawn(false, Vector3(500.f, 0.f, 500.f), 2);
  auto* real = d.RealDasher();
  Vector3 before = real->Fakes()[0]->Position();
  real->ForceRefindRealZones();
  // A refind clears the handler, unlike an ordinary exit from the last zone, which keeps it. With
  // no handler, the frame below must leave the copies alone.
  EXPECT_EQ(real->HandlingZone(), nullptr);
  EXPECT_TRUE(real->RealZones().empty());
  Frames(1);
  EXPECT_TRUE(Platform::VectorEquals(real->Fakes()[0]->Position(), before));
}

// The tower's copy places are its zone's: each fake zone's centre less the
// zone's centre.
void ExpectCopyOffsetsOf(const Platform::RenderGroup& group, const RealZone& zone) {
  // The counts must agree before the loop uses one index for both lists. A failure leaves this
  // helper only, not the test that called it.
  ASSERT_EQ(group.copyCount(), static_cast<int>(zone._fakeZones.size()));
  for (int i = 0; i < group.copyCount(); ++i)
    EXPECT_TRUE(Platform::VectorEquals(
        group.copyOffset(i), zone._fakeZones[static_cast<std::size_t>(i)]->CenterPosition() - zone.CenterPosition()))
        << i;
}

TEST_F(ZonesTest, TileAddedToATowerInAZoneIsDrawnAtItsCopyPlacesAtOnceAndNotAfterRemoval) {
  Arena(40.f);
  Dashers::Dasher& d = Spawn(false, Vector3(12.f, 0.f, 12.f), 3);
  Frames(2);
  auto* tower = d.TiledTower();
  auto* batch = tower->_realObjectBatch;
  ASSERT_FALSE(batch->RealZones().empty());
  // The last zone in the list is the one entered last, which is the one that handles the batch.
  RealZone* zone = batch->RealZones().back();
  ExpectCopyOffsetsOf(*tower->_renderGroup, *zone);
  tower->Increase(1);
  Dashers::Tower::Tile* added = tower->Tiles().back();
  // Checked without running a frame: joining the tower has to put the tile in the render group at
  // once, or it would lack its copies until a later update.
  EXPECT_EQ(added->TileRenderer()->group(), tower->_renderGroup);
  // The tower holds 3 + 1 = 4 tiles, so removing four takes the added one whichever end goes
  // first. The tile object itself is still read afterwards.
  tower->Increase(-4);
  EXPECT_EQ(added->TileRenderer()->group(), nullptr);
  // Both ends of the link are checked, the renderer's group and the group's member list, since a
  // stale entry in either would keep the tile tied to the tower.
  const auto& members = tower->_renderGroup->members();
  EXPECT_EQ(std::find(members.begin(), members.end(), added->TileRenderer()), members.end());
}

TEST_F(ZonesTest, TeleportMovesTheRootAndCopiesAreInPlaceBeforeTheNextUpdate) {
  Arena(40.f);
  Dashers::Dasher& d = Spawn(false, Vector3(18.f, 0.f, 5.f), 4);
  Frames(2);
  ASSERT_NE(d.RealDasher()->HandlingZone(), nullptr);
  int before = 0, after = 0;
  d._teleporterTarget->BeforeTeleportOccured.Subscribe([&] { ++before; }).AddTo(d.gameObject());
  d._teleporterTarget->AfterTeleportOccured
      .Subscribe([&] {
        ++after;
        // Within the teleport: the copies already moved with the root.
        Vector3 p = d.Position();
        for (FakeObject* f : d.RealDasher()->Fakes()) {
          Vector3 o = f->Position() - p;
          // A copy across one edge differs by 40 on one axis; the corner copy differs on both, so
          // its sum is 40 + 40 = 80.
          EXPECT_NEAR(std::fabs(o.x) + std::fabs(o.z), o.x != 0.f && o.z != 0.f ? 80.f : 40.f, 1e-3f);
        }
      })
      .AddTo(d.gameObject());
  d._teleporterTarget->TeleportTo(Vector3(-18.f, 0.f, 5.f));
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 1);
  // No frame has run since the teleport, so the new handler must have been found inside
  // TeleportTo. Its centre has to share the signs of the arrival point (-18, 0, 5).
  RealZone* west = d.RealDasher()->HandlingZone();
  ASSERT_NE(west, nullptr);
  EXPECT_LT(west->CenterPosition().x, 0.f);
  EXPECT_GT(west->CenterPosition().z, 0.f);
  // The tower's copies (figure and tiles) moved zones with it.
  EXPECT_EQ(d.TiledTower()->Leader()->RealObject()->HandlingZone(), west);
  ExpectCopyOffsetsOf(*d.TiledTower()->_renderGroup, *west);
  // Its batch lists the zones of the new side only, so what joins the tower
  // now is not told of the old side's zones.
  const auto& listed = d.TiledTower()->_realObjectBatch->RealZones();
  // An empty list would let the loop below pass without checking a zone.
  ASSERT_FALSE(listed.empty());
  for (const RealZone* zone : listed) EXPECT_LT(zone->CenterPosition().x, 0.f) << "a zone left behind";
}

// The figure's copies stand across the edges of the side it arrived on, where
// the running figure is, and the tiles are drawn at that side's copy places,
// in the frame that follows the teleport and after it: none left at the old
// side's offsets, none parked.
TEST_F(ZonesTest, TowerCopiesStandAtTheNewSidesOffsetsOnTheFramesAfterATeleport) {
  Arena(40.f);
  Dashers::Dasher& d = Spawn(false, Vector3(18.f, 0.f, 5.f), 4);
  Frames(2);
  RealObject* figure = d.Leader()->RealObject();
  ASSERT_NE(figure, nullptr);
  // On the east side the copies across the edge lie at -40 in x, on the west side at +40;
  // expectedX carries that sign. An ASSERT inside the lambda returns from the lambda alone.
  auto check = [&](float expectedX, const char* when) {
    const Vector3 p = figure->Position();
    ASSERT_EQ(figure->Fakes().size(), 3u) << when;
    int alongX = 0;
    for (FakeObject* f : figure->Fakes()) {
      const Vector3 o = f->Position() - p;
      EXPECT_TRUE(std::fabs(o.x) < 1e-3f || std::fabs(o.x - expectedX) < 1e-3f) << when << ": " << o.x;
      EXPECT_TRUE(std::fabs(o.z) < 1e-3f || std::fabs(std::fabs(o.z) - 40.f) < 1e-3f) << when << ": " << o.z;
      EXPECT_NEAR(o.y, 0.f, 1e-3f) << when;
      EXPECT_GT(glm::length(o), 1.f) << when;
      alongX += std::fabs(o.x - expectedX) < 1e-3f ? 1 : 0;
    }
    // An x offset of 0 also passes above, so without this count three copies that all lacked the x
    // shift would go unnoticed.
    EXPECT_GE(alongX, 1) << when;
    const RealZone* zone = figure->HandlingZone();
    ASSERT_NE(zone, nullptr) << when;
    // The zone's centre and the copy offset must have opposite signs: a zone at negative x sends
    // its copies towards +40.
    EXPECT_LT(zone->CenterPosition().x * expectedX, 0.f) << when << ": the zone of the side it is on";
    // Adds the moment to failures reported inside the shared helper, which knows nothing of it.
    SCOPED_TRACE(when);
    ExpectCopyOffsetsOf(*d.TiledTower()->_renderGroup, *zone);
  };
  d._interpolateDirection = false;
  // Running along z keeps x near 18 or -18, so no edge is crossed and the expected x offset holds
  // for all the frames checked.
  d.ForceSetMoveDirection(Vector3(0.f, 0.f, 1.f));
  d.StartMovement();
  Frames(1);
  check(-40.f, "before");
  d._teleporterTarget->TeleportTo(Vector3(-18.f, 0.f, 5.f));
  for (int frame = 1; frame <= 3; ++frame) {
    Frames(1);
    check(40.f, frame == 1 ? "the frame after" : "later frames");
  }
  EXPECT_GT(figure->Position().z, 5.2f);  // it ran on meanwhile
}

// Every copy of a dasher and of its tower's figure stands at its place on the
// very frame its real object moves, however it moves: after still frames, a
// turn, a growth, a move of an ancestor alone, by an edge with its copies on
// the far side, across the edge by the teleporter and into another zone.
TEST_F(ZonesTest, CopiesFollowTheirObjectOnTheFrameItMovesHoweverItMoves) {
  Arena(40.f);
  Dashers::Dasher& d = Spawn(false, Vector3(12.f, 0.f, 12.f), 3);
  Frames(2);
  RealObject* dasher = d.RealDasher();
  RealObject* figure = d.Leader()->RealObject();
  Platform::Transform& root = d.transform();
  Platform::Transform& tower = *d.TiledTower()->_transform;
  auto check = [&](const char* when) {
    for (RealObject* real : {dasher, figure}) {
      const RealZone* zone = real->HandlingZone();
      ASSERT_NE(zone, nullptr) << when;
      ASSERT_EQ(real->Fakes().size(), 3u) << when;
      const Vector3 offset = real->Position() - zone->CenterPosition();
      for (std::size_t i = 0; i < 3; ++i) {
        const FakeObject* fake = real->Fakes()[i];
        EXPECT_TRUE(Platform::VectorEquals(fake->Position(), offset + zone->_fakeZones[i]->CenterPosition()))
            << when << ", " << real->gameObject().name() << " copy " << i;
        EXPECT_NEAR(Platform::Angle(fake->Transform().rotation(), real->Rotation()), 0.f, 1e-3f) << when;
        EXPECT_EQ(fake->Transform().localScale(), real->Scale()) << when;
      }
    }
  };
  struct Step {
    const char* name;
    std::function<void()> act;
  };
  const Step steps[] = {
      {"still", [] {}},
      {"still again", [] {}},
      {"a step", [&] { root.SetPosition(root.position() + Vector3(0.3f, 0.f, 0.f)); }},
      {"a turn", [&] { root.SetRotation(Platform::Euler(0.f, 70.f, 0.f)); }},
      {"a growth", [&] { root.SetLocalScale(Vector3(1.3f)); }},
      {"still after it", [] {}},
      {"the tower alone rises", [&] { tower.SetLocalPosition(Vector3(0.f, 0.4f, 0.f)); }},
      {"by the east edge", [&] { root.SetPosition(Vector3(19.6f, 0.f, 12.f)); }},
      {"across it", [&] { d._teleporterTarget->TeleportTo(Vector3(-19.6f, 0.f, 12.f)); }},
      {"a step on the far side", [&] { root.SetPosition(Vector3(-19.2f, 0.f, 12.3f)); }},
      {"into the south-west", [&] { root.SetPosition(Vector3(-15.f, 0.f, -3.f)); }},
      {"still there", [] {}},
      {"a step there", [&] { root.SetPosition(Vector3(-15.f, 0.f, -3.5f)); }},
  };
  for (const Step& step : steps) {
    step.act();
    Frames(1);
    check(step.name);
  }
  EXPECT_LT(dasher->HandlingZone()->CenterPosition().z, 0.f) << "it came to the south-west zone";
}

// A dasher's copies take their scale from the dasher's transform, which need
// not be the root they are placed from: growing it alone resizes them.
TEST_F(ZonesTest, CopiesTakeTheScaleOfTheirScalesTransformOnTheFrameItChanges) {
  RealZone& zone = Zone(Vector3(10.f, 0.f, 10.f), {{-30.f, 0.f, 10.f}, {10.f, 0.f, -30.f}, {-30.f, 0.f, -30.f}});
  auto& go = Make("Real");
  go.transform().SetPosition(Vector3(12.f, 0.f, 11.f));
  auto& real = go.AddComponent<ClosedSpace::RealDasher>();
  real._fakeTemplate = Platform::TemplateLibrary::Find(Content::DasherTemplateNames::LeaderFake);
  real._root = &go.transform();
  auto& sizeGo = Make("Size");
  auto& size = sizeGo.AddComponent<Foods::Food>();
  size._transform = &sizeGo.transform();
  real._dasher = &size;
  real.CreateAllFakes();
  real.OnZoneEnter(&zone);
  Frames(2);
  for (float s : {1.5f, 2.f}) {
    sizeGo.transform().SetLocalScale(Vector3(s));
    Frames(1);
    for (const FakeObject* fake : real.Fakes()) EXPECT_EQ(fake->Transform().localScale(), Vector3(s)) << s;
  }
}

// An object whose copies went back to their pool lends its draw group no copy
// places, until it has copies again.
TEST_F(ZonesTest, AnObjectWithoutCopiesLendsItsGroupNoCopyPlaces) {
  RealZone& zone = Zone(Vector3(10.f, 0.f, 10.f), {{-30.f, 0.f, 10.f}, {10.f, 0.f, -30.f}, {-30.f, 0.f, -30.f}});
  RealObject& real = Real(Vector3(12.f, 0.f, 11.f));
  auto& group = real.gameObject().AddComponent<Platform::RenderGroup>();
  real._copyGroup = &group;
  real.CreateAllFakes();
  real.OnZoneEnter(&zone);
  Frames(2);
  ExpectCopyOffsetsOf(group, zone);
  group.ClearCopyOffsets();
  real.DecommissionFakes();
  Frames(2);
  EXPECT_EQ(group.copyCount(), 0);
  real.CreateAllFakes();
  Frames(1);
  ExpectCopyOffsetsOf(group, zone);
}

}  // namespace
