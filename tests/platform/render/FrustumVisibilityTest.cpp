#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/core/Scene.h"
#include "platform/render/WorldBend.h"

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
