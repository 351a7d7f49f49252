#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "closed_space/FakeLeader.h"
#include "closed_space/RealLeader.h"
#include "dashers/Dasher.h"
#include "dashers/tower/Leader.h"
#include "dashers/tower/Tile.h"
#include "dashers/tower/TileLocalMover.h"
#include "dashers/tower/TiledTower.h"
#include "dashers/tower/TowerBendController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderGroup.h"
#include "platform/render/RenderService.h"
#include "support/CaptureBackend.h"
#include "support/DasherWorld.h"

using Dashers::Dasher;
using Platform::Vector3;

namespace {

// Dashers in a 40-unit arena under a camera high above it, with a render
// service that keeps what it would draw.
class TowerCopiesTest : public TestSupport::DasherWorld {
 protected:
  TowerCopiesTest() {
    auto b = std::make_unique<TestSupport::CaptureBackend>();
    backend = b.get();
    render = std::make_unique<Platform::RenderService>(std::move(b));
    engine->AddService(render.get());
    Arena(size);
    Platform::GameObject& cam = Make("Camera");
    cam.SetTag("MainCamera");
    camera = &cam.AddComponent<Platform::Camera>();
    camera->SetClipPlanes(0.3f, 1000.f);
    LookFrom(Vector3(0.f, 110.f, -1.f), Vector3(0.f));
  }
  ~TowerCopiesTest() override { engine->RemoveService(render.get()); }

  void LookFrom(const Vector3& position, const Vector3& at) {
    camera->transform().SetPosition(position);
    camera->transform().LookAt(at);
  }
  // Sways the tower as a sudden start to full speed would, and lets the
  // models travel part of the way.
  void Sway(Dasher& d) {
    d.TiledTower()->_bend->Sample(Vector3(9.f, 0.f, 0.f), Platform::Time::time() + 1.f);
    Frames(12);
  }
  // Draw items of this mesh and colour at the matrix, translated.
  int DrawnAt(const Platform::MeshRenderer& r, const glm::mat4& m, const Vector3& offset) const {
    int n = 0;
    for (const Platform::DrawItem& item : backend->items) {
      if (item.mesh != r.mesh().get() || item.color != r.ResolvedColor()) continue;
      bool same = Platform::VectorEquals(Vector3(item.model[3]), Vector3(m[3]) + offset);
      for (int c = 0; c < 3; ++c) same = same && Platform::VectorEquals(Vector3(item.model[c]), Vector3(m[c]));
      if (same) ++n;
    }
    return n;
  }
  int TileItems(const Dasher& d) const {
    const auto* mesh =
        static_cast<Platform::MeshRenderer*>(d.TiledTower()->Tiles().front()->TileRenderer())->mesh().get();
    int n = 0;
    for (const Platform::DrawItem& item : backend->items) n += item.mesh == mesh ? 1 : 0;
    return n;
  }

  const float size = 40.f;
  Platform::Camera* camera = nullptr;
  TestSupport::CaptureBackend* backend = nullptr;
  std::unique_ptr<Platform::RenderService> render;
};

TEST_F(TowerCopiesTest, TileCopiesAreInstancesOfTheRealTileAcrossTheEdgesSwayAndColourIncluded) {
  // North-east quadrant: copies across the west edge, the south edge and the corner.
  Dasher& d = Spawn(false, Vector3(17.f, 0.f, 4.f), 30);
  Frames(2);
  Sway(d);
  const auto& tiles = d.TiledTower()->Tiles();
  ASSERT_EQ(tiles.size(), 30u);
  // The sway is on: the top tile's model stands off its slot.
  ASSERT_GT(glm::length(tiles.front()->ModelLocalMover()->transform().localPosition()), 0.05f);
  const Vector3 offsets[] = {{-size, 0.f, 0.f}, {0.f, 0.f, -size}, {-size, 0.f, -size}};
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const auto& r = *static_cast<Platform::MeshRenderer*>(tiles[i]->TileRenderer());
    const glm::mat4& m = r.transform().localToWorldMatrix();
    EXPECT_EQ(DrawnAt(r, m, Vector3(0.f)), 1) << "tile " << i;
    for (const Vector3& o : offsets) EXPECT_EQ(DrawnAt(r, m, o), 1) << "tile " << i << " copy " << o.x << "," << o.z;
  }
  EXPECT_EQ(TileItems(d), 120);
}

TEST_F(TowerCopiesTest, TilesOfATowerOutOfViewAreNotDrawnNorItsCopiesOutOfView) {
  Dasher& d = Spawn(false, Vector3(17.f, 0.f, 4.f), 10);
  // Close over the middle of the arena: neither the tower nor a copy in view.
  LookFrom(Vector3(0.f, 12.f, -6.f), Vector3(0.f, 0.f, 0.f));
  Frames(2);
  EXPECT_FALSE(d.TiledTower()->_renderGroup->isVisible());
  for (const auto* tile : d.TiledTower()->Tiles()) EXPECT_FALSE(tile->TileRenderer()->isVisible());
  EXPECT_EQ(TileItems(d), 0);
  // Over the west edge: only the copy across it is drawn.
  LookFrom(Vector3(-23.f, 12.f, -2.f), Vector3(-23.f, 0.f, 4.f));
  Frames(1);
  const Platform::RenderGroup& group = *d.TiledTower()->_renderGroup;
  EXPECT_FALSE(group.IsPlaceVisible(0));
  EXPECT_TRUE(group.IsPlaceVisible(1));
  EXPECT_EQ(TileItems(d), 10);
  for (const auto* tile : d.TiledTower()->Tiles()) EXPECT_FALSE(tile->TileRenderer()->isVisible());
}

TEST_F(TowerCopiesTest, FigureCopiesSwayWithTheRealFigureOnEveryFrame) {
  Dasher& d = Spawn(false, Vector3(17.f, 0.f, 4.f), 30);
  Frames(2);
  Dashers::Tower::Leader& leader = *d.Leader();
  std::vector<ClosedSpace::FakeLeader*> copies;
  for (auto* f : leader.RealObject()->Fakes()) copies.push_back(dynamic_cast<ClosedSpace::FakeLeader*>(f));
  ASSERT_EQ(copies.size(), 3u);
  d.TiledTower()->_bend->Sample(Vector3(9.f, 0.f, 0.f), Platform::Time::time() + 1.f);
  float furthest = 0.f;
  for (int frame = 0; frame < 30; ++frame) {
    Frames(1);
    const Vector3 sway = leader._model->localPosition();
    furthest = std::max(furthest, glm::length(sway));
    for (auto* c : copies) {
      ASSERT_NE(c, nullptr);
      EXPECT_TRUE(Platform::VectorEquals(c->_model->localPosition(), sway)) << "frame " << frame;
      // Where the tiles' copies are drawn: the real model moved by the copy's offset.
      EXPECT_TRUE(
          Platform::VectorEquals(c->_model->position() - leader._model->position(), c->Position() - leader.Position()))
          << "frame " << frame;
    }
  }
  EXPECT_GT(furthest, 0.1f);
}

}  // namespace
