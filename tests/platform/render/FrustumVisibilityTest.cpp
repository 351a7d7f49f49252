#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "RenderFixture.h"
#include "platform/core/Scene.h"
#include "platform/render/WorldBend.h"
#include "support/CaptureBackend.h"

using namespace Platform;

namespace {

class FrustumVisibility : public RenderFixture {
 protected:
  void SetUp() override {
    camera = &MakeCamera({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f});
    camera->SetClipPlanes(0.3f, 100.f);
  }
  Camera* camera = nullptr;
};

struct Case {
  const char* name;
  Vector3 position;
  bool visible;
};

}  // namespace

TEST_F(FrustumVisibility, RenderersInAndOutOfViewEachFrame) {
  const Case cases[] = {
      {"ahead", {0.f, 0.f, 10.f}, true},
      {"behind", {0.f, 0.f, -10.f}, false},
      {"beyond the far plane", {0.f, 0.f, 101.f}, false},
      {"straddling the far plane", {0.f, 0.f, 100.3f}, true},
      {"far to the right", {30.f, 0.f, 10.f}, false},
      {"right edge, half inside", {10.f * std::tan(30.f * Mathf::Deg2Rad) * 540.f / 960.f + 0.4f, 0.f, 10.f}, true},
      {"above the top", {0.f, 8.f, 10.f}, false},
      {"inside the near plane", {0.f, 0.f, 0.f}, true},
  };
  std::vector<MeshRenderer*> boxes;
  for (const Case& c : cases) boxes.push_back(&MakeBox(c.name, c.position));
  Frames(1);
  for (std::size_t i = 0; i < boxes.size(); ++i) EXPECT_EQ(boxes[i]->isVisible(), cases[i].visible) << cases[i].name;

  // Visibility follows movement on the next frame.
  boxes[0]->transform().SetPosition({0.f, 0.f, -5.f});
  boxes[1]->transform().SetPosition({0.f, 0.f, 5.f});
  Frames(1);
  EXPECT_FALSE(boxes[0]->isVisible());
  EXPECT_TRUE(boxes[1]->isVisible());
  // So does the camera turning round.
  camera->transform().LookAt({0.f, 0.f, -1.f});
  Frames(1);
  EXPECT_TRUE(boxes[0]->isVisible());
  EXPECT_FALSE(boxes[1]->isVisible());
}

TEST_F(FrustumVisibility, HiddenWhenDisabledMaskedOrWithoutCamera) {
  MeshRenderer& box = MakeBox("box", {0.f, 0.f, 10.f});
  Frames(1);
  ASSERT_TRUE(box.isVisible());

  box.SetEnabled(false);
  EXPECT_FALSE(box.isVisible());
  Frames(1);
  EXPECT_FALSE(box.isVisible());
  box.SetEnabled(true);
  Frames(1);
  EXPECT_TRUE(box.isVisible());

  box.gameObject().SetLayer(5);
  camera->SetCullingMask(~(1u << 5));
  Frames(1);
  EXPECT_FALSE(box.isVisible());
  camera->SetCullingMask(0xffffffffu);

  camera->gameObject().SetActive(false);
  Frames(1);
  EXPECT_FALSE(box.isVisible());
}

TEST_F(FrustumVisibility, TheLargestPartDecidesForMultiPartRenderers) {
  // A renderer without a mesh of its own whose part sits far from its origin.
  GameObject& root = Make("root");
  root.transform().SetPosition({0.f, 0.f, -10.f});
  GameObject& bone = Make("bone", &root.transform());
  bone.transform().SetLocalPosition({0.f, 0.f, 20.f});
  auto& r = root.AddComponent<MeshRenderer>();
  r.SetSharedMaterial(material);
  r.AddPart(bone.transform(), Mesh::Primitive(PrimitiveType::Sphere), glm::mat4(1.f));
  Frames(1);
  EXPECT_TRUE(r.isVisible());
  bone.transform().SetLocalPosition({0.f, 0.f, -5.f});
  Frames(1);
  EXPECT_FALSE(r.isVisible());
}

TEST_F(FrustumVisibility, TheBendMovesWhatIsSeen) {
  // Looking level: a box just above the top edge comes into view when the
  // world bends down around the camera, and one on the centre line of the
  // picture drops out below the bottom edge.
  const float top = 20.f * std::tan(30.f * Mathf::Deg2Rad);
  MeshRenderer& above = MakeBox("above", {0.f, top + 1.f, 20.f});
  MeshRenderer& centre = MakeBox("centre", {0.f, 0.f, 20.f});
  Frames(1);
  EXPECT_FALSE(above.isVisible());
  EXPECT_TRUE(centre.isVisible());
  WorldBendParams bend;
  bend.strength = 0.006f;  // 2.4 units of drop at 20
  WorldBend::Set(bend);
  Frames(1);
  EXPECT_TRUE(above.isVisible());
  EXPECT_TRUE(centre.isVisible());
  bend.strength = 0.05f;  // 20 units of drop: far below the picture
  WorldBend::Set(bend);
  Frames(1);
  EXPECT_FALSE(centre.isVisible());
}

// The cull keeps each box while its transform stays put: every change that
// moves it, from the box itself up to its grandparent, a new parent or
// layer, is seen on the next frame, by two renderers sharing one object too.
TEST_F(FrustumVisibility, EveryChangeToAKeptBoxIsSeenByTheNextCull) {
  camera->SetCullingMask(~(1u << 5));
  struct World {
    Transform &grand, &parent, &box, &elsewhere;
  };
  struct Change {
    const char* name;
    void (*apply)(World& w);
  };
  const Change changes[] = {
      {"the box moves behind",
       [](World& w) {
         w.box.SetLocalPosition({0.f, 0.f, -20.f});
       }},
      {"its parent moves behind",
       [](World& w) {
         w.parent.SetLocalPosition({0.f, 0.f, -30.f});
       }},
      {"its grandparent moves aside",
       [](World& w) {
         w.grand.SetPosition({50.f, 0.f, 0.f});
       }},
      {"its grandparent turns round",
       [](World& w) {
         w.grand.Rotate({0.f, 180.f, 0.f});
       }},
      {"its parent grows past the far plane", [](World& w) { w.parent.SetLocalScale(Vector3(200.f)); }},
      {"it goes under a parent behind", [](World& w) { w.box.SetParent(&w.elsewhere, false); }},
      {"its layer is masked", [](World& w) { w.box.gameObject().SetLayer(5); }},
  };
  for (const Change& c : changes) {
    World w{Make("grand").transform(), Make("parent").transform(), Make("box").transform(),
            Make("elsewhere").transform()};
    w.parent.SetParent(&w.grand, false);
    w.parent.SetLocalPosition({0.f, 0.f, 9.f});
    w.box.SetParent(&w.parent, false);
    w.box.SetLocalPosition({0.f, 0.f, 1.f});
    w.elsewhere.SetPosition({0.f, 0.f, -50.f});
    MeshRenderer* renderers[2];
    for (MeshRenderer*& r : renderers) {
      r = &w.box.gameObject().AddComponent<MeshRenderer>();
      r->SetMesh(Mesh::Primitive(PrimitiveType::Box));
      r->SetSharedMaterial(material);
    }
    Frames(2);
    ASSERT_TRUE(renderers[0]->isVisible() && renderers[1]->isVisible()) << c.name;
    c.apply(w);
    Frames(1);
    EXPECT_FALSE(renderers[0]->isVisible()) << c.name;
    EXPECT_FALSE(renderers[1]->isVisible()) << c.name << " (the second renderer of the object)";
    Scene::Destroy(&w.grand.gameObject());
    Scene::Destroy(&w.elsewhere.gameObject());
    Frames(1);
  }
}

// A box is made anew when what it follows changes (a part on another bone
// added) and when it comes back to the list after a move made while disabled.
TEST_F(FrustumVisibility, AKeptBoxIsMadeAnewWhenItsRendererChanges) {
  MeshRenderer& box = MakeBox("box", {0.f, 0.f, -10.f});
  GameObject& bone = Make("bone");
  bone.transform().SetPosition({0.f, 0.f, 10.f});
  Frames(1);
  ASSERT_FALSE(box.isVisible());
  box.AddPart(bone.transform(), Mesh::Primitive(PrimitiveType::Sphere), glm::mat4(1.f));
  Frames(1);
  EXPECT_TRUE(box.isVisible()) << "a part in view";
  bone.transform().SetPosition({0.f, 0.f, -20.f});
  Frames(1);
  EXPECT_FALSE(box.isVisible()) << "the part followed out of view";
  box.ClearParts();
  box.SetEnabled(false);
  box.transform().SetPosition({0.f, 0.f, 10.f});
  Frames(1);
  box.SetEnabled(true);
  Frames(1);
  EXPECT_TRUE(box.isVisible()) << "moved into view while disabled";
}

// The cull tests all boxes in flat loops, several at a time. A crowd of boxes
// hugging every edge of the view, of many sizes, on two layers, seen by two
// cameras (one masking a layer), the world bent, must come out box for box as
// the frustum test of each camera on each bent box alone says, over several
// frames with the camera turning and the bend changing; the draw list holds
// what the main camera sees, and only that.
TEST_F(FrustumVisibility, ACrowdAlongTheEdgesIsSeenBoxForBoxAsEachAloneWouldBe) {
  engine->RemoveService(render.get());
  auto capture = std::make_unique<TestSupport::CaptureBackend>();
  TestSupport::CaptureBackend& drawn = *capture;
  render = std::make_unique<RenderService>(std::move(capture));
  engine->AddService(render.get());
  GameObject& sideGo = Make("side");
  sideGo.transform().LookAt({1.f, 0.f, 0.f});
  Camera& side = sideGo.AddComponent<Camera>();
  side.SetClipPlanes(0.3f, 60.f);
  side.SetCullingMask(~(1u << 3));

  std::vector<MeshRenderer*> boxes;
  const float tanHalf = std::tan(30.f * Mathf::Deg2Rad), aspect = 540.f / 960.f;
  // 1021 boxes: not a whole number of vector lanes. The last kind hugs the
  // side camera's edges.
  for (int i = 0; boxes.size() < 1021; ++i) {
    const float z = 2.f + static_cast<float>(i % 97) * 1.05f;  // the side camera's along x: z * 0.6
    const float edgeX = z * tanHalf * aspect, edgeY = z * tanHalf;
    const float across = static_cast<float>(i % 13 - 6) * 0.37f;  // in and out of the edge
    const float size = 0.1f + static_cast<float>(i % 7) * 0.45f;
    Vector3 at;
    switch (i % 5) {
      case 0: at = {edgeX + across, static_cast<float>(i % 5) - 2.f, z}; break;
      case 1: at = {-edgeX - across, static_cast<float>(i % 3), z}; break;
      case 2: at = {static_cast<float>(i % 9) - 4.f, edgeY + across, z}; break;
      case 3: at = {static_cast<float>(i % 11) - 5.f, -edgeY - across, z + 50.f}; break;
      default: at = {z * 0.6f, static_cast<float>(i % 3) - 1.f, (i % 2 ? 1.f : -1.f) * (edgeX * 0.6f + across)};
    }
    MeshRenderer& box = MakeBox(("box " + std::to_string(i)).c_str(), at);
    box.transform().SetLocalScale({size, 0.5f + size * 0.3f, 1.7f - size * 0.4f});
    if (i % 3 == 0) box.gameObject().SetLayer(3);
    boxes.push_back(&box);
  }
  const Camera* cameras[] = {camera, &side};
  struct Step {
    float strength, turn;
  };
  const Step steps[] = {{0.004f, 0.f}, {0.004f, 0.f}, {0.012f, 7.f}, {0.f, -3.f}, {-0.003f, 2.f}};
  for (const Step& step : steps) {
    WorldBendParams bend;
    bend.strength = step.strength;
    bend.pivot = {1.5f, 0.f, 4.f};
    WorldBend::Set(bend);
    camera->transform().Rotate({0.f, step.turn, 0.f});
    Frames(1);
    int seen = 0, hidden = 0, sideOnly = 0, wrong = 0;
    std::multiset<std::pair<float, float>> expectedDrawn;
    for (const MeshRenderer* box : boxes) {
      bool visible = false, byMain = false;
      for (const Camera* c : cameras) {
        if (!(c->cullingMask() & (1u << box->gameObject().layer()))) continue;
        if (!c->CalculateFrustum().Intersects(RenderService::BendBounds(box->worldBounds()))) continue;
        visible = true;
        byMain = byMain || c == camera;
      }
      if (box->isVisible() != visible && ++wrong <= 5)
        ADD_FAILURE() << box->gameObject().name() << " strength " << step.strength << ": visible " << box->isVisible()
                      << ", alone " << visible;
      (visible ? seen : hidden) += 1;
      sideOnly += visible && !byMain ? 1 : 0;
      if (byMain) expectedDrawn.insert({box->transform().position().x, box->transform().position().z});
    }
    EXPECT_EQ(wrong, 0) << "strength " << step.strength;
    EXPECT_GT(seen, 100);
    EXPECT_GT(hidden, 100);
    EXPECT_GT(sideOnly, 10);
    std::multiset<std::pair<float, float>> actualDrawn;
    for (const DrawItem& item : drawn.items) actualDrawn.insert({item.model[3].x, item.model[3].z});
    EXPECT_EQ(actualDrawn, expectedDrawn) << "strength " << step.strength;
  }
}
