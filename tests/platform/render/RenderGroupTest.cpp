#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderGroup.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/RenderService.h"
#include "platform/render/ShaderProperty.h"
#include "support/CaptureBackend.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

using TestSupport::CaptureBackend;

// A box that counts how often the cull asks for its bounds.
class CountingRenderer final : public MeshRenderer {
 public:
  DASHERS_COMPONENT(CountingRenderer, MeshRenderer)
  Bounds worldBounds() const override {
    ++boundsAsked;
    return MeshRenderer::worldBounds();
  }
  mutable int boundsAsked = 0;
};

class RenderGroupTest : public TestSupport::EngineFixture {
 protected:
  RenderGroupTest() {
    auto b = std::make_unique<CaptureBackend>();
    backend = b.get();
    render = std::make_unique<RenderService>(std::move(b));
    engine->AddService(render.get());
    GameObject& cam = Make("Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0.f, 0.f, 0.f});
    cam.transform().LookAt({0.f, 0.f, 1.f});
    cam.AddComponent<Camera>().SetClipPlanes(0.3f, 100.f);
    // A group around the origin of its object, far off to the right of the view.
    GameObject& root = Make("Group");
    root.transform().SetPosition({60.f, 0.f, 10.f});
    group = &root.AddComponent<RenderGroup>();
    group->SetLocalBounds(Bounds(Vector3(0.f), Vector3(2.f, 4.f, 2.f)));
    for (int i = 0; i < 2; ++i) {
      members.push_back(&Box(&root.transform(), Vector3(0.f, float(i), 0.f)));
      group->Add(*members.back());
    }
  }
  ~RenderGroupTest() override { engine->RemoveService(render.get()); }

  CountingRenderer& Box(Transform* parent, const Vector3& localPosition) {
    GameObject& go = Make("Box", parent);
    go.transform().SetLocalPosition(localPosition);
    auto& r = go.AddComponent<CountingRenderer>();
    r.SetMesh(Mesh::Primitive(PrimitiveType::Box));
    r.SetSharedMaterial(material);
    MaterialPropertyBlock block;
    block.SetColor(ShaderProperty::PropertyToID("_Color"), Color(0.9f, 0.1f, 0.2f, 1.f));
    r.SetPropertyBlock(block);
    return r;
  }
  // Draw items whose translation is at `p`.
  int DrawnAt(const Vector3& p) const {
    int n = 0;
    for (const DrawItem& item : backend->items)
      if (VectorEquals(Vector3(item.model[3]), p)) ++n;
    return n;
  }

  std::shared_ptr<Material> material = Material::Create(ShaderKind::Lit);
  CaptureBackend* backend = nullptr;
  std::unique_ptr<RenderService> render;
  RenderGroup* group = nullptr;
  std::vector<CountingRenderer*> members;
};

TEST_F(RenderGroupTest, OneBoxDecidesForAllMembersWhoseOwnBoundsAreNeverAsked) {
  Frames(1);
  EXPECT_FALSE(group->isVisible());
  for (auto* m : members) EXPECT_FALSE(m->isVisible());
  EXPECT_TRUE(backend->items.empty());
  // In view: every member is seen and drawn where it stands.
  group->transform().SetPosition({0.f, 0.f, 10.f});
  Frames(1);
  EXPECT_TRUE(group->IsPlaceVisible(0));
  for (auto* m : members) EXPECT_TRUE(m->isVisible());
  EXPECT_EQ(DrawnAt({0.f, 0.f, 10.f}), 1);
  EXPECT_EQ(DrawnAt({0.f, 1.f, 10.f}), 1);
  EXPECT_EQ(backend->items.size(), 2u);
  // Neither frame asked a member for its bounds: the group's box did the work.
  for (auto* m : members) EXPECT_EQ(m->boundsAsked, 0);
}

TEST_F(RenderGroupTest, MembersAreDrawnAgainAtEachVisibleCopyPlaceWithTheirLooks) {
  // Own place out of view; copy 0 brings it in front of the camera, copy 1
  // stays out of view, copy 2 is in view too.
  const Vector3 offsets[] = {{-60.f, 0.f, 0.f}, {0.f, 0.f, -80.f}, {-62.f, 0.f, 20.f}};
  group->SetCopyOffsets(offsets, 3);
  members[1]->transform().SetLocalPosition({0.3f, 1.f, 0.f});  // a sway, say
  Frames(1);
  EXPECT_FALSE(group->IsPlaceVisible(0));
  EXPECT_TRUE(group->IsPlaceVisible(1));
  EXPECT_FALSE(group->IsPlaceVisible(2));
  EXPECT_TRUE(group->IsPlaceVisible(3));
  ASSERT_EQ(backend->items.size(), 4u);
  EXPECT_EQ(DrawnAt({0.f, 0.f, 10.f}), 1);
  EXPECT_EQ(DrawnAt({0.3f, 1.f, 10.f}), 1);
  EXPECT_EQ(DrawnAt({-2.f, 0.f, 30.f}), 1);
  EXPECT_EQ(DrawnAt({-1.7f, 1.f, 30.f}), 1);
  for (const DrawItem& item : backend->items) EXPECT_EQ(item.color, Color(0.9f, 0.1f, 0.2f, 1.f));
  // The copy count caps at three; clearing the copies draws nothing more.
  const Vector3 four[] = {offsets[0], offsets[1], offsets[2], offsets[0]};
  group->SetCopyOffsets(four, 4);
  EXPECT_EQ(group->copyCount(), RenderGroup::kMaxCopies);
  group->ClearCopyOffsets();
  Frames(1);
  EXPECT_TRUE(backend->items.empty());
}

TEST_F(RenderGroupTest, CopyRenderersTakeTheirPlacesVisibilityAndLeavingRestoresTheirOwnCull) {
  // A copy object standing where copy 0 puts the group, in view.
  const Vector3 offset(-60.f, 0.f, 0.f);
  group->SetCopyOffsets(&offset, 1);
  CountingRenderer& copy = Box(nullptr, {0.f, 0.f, 10.f});
  group->AddCopyRenderer(0, copy);
  EXPECT_EQ(copy.group(), group);
  Frames(1);
  EXPECT_TRUE(copy.isVisible());
  EXPECT_EQ(copy.boundsAsked, 0);
  // Drawn once, where it stands (not moved by the offset), beside the two
  // member instances at that place.
  EXPECT_EQ(DrawnAt({0.f, 0.f, 10.f}), 2);
  EXPECT_EQ(DrawnAt({-60.f, 0.f, 10.f}), 0);
  // Without copy places the copy object is hidden although it stands in
  // view, while the group's own place, now in view too, is drawn.
  group->ClearCopyOffsets();
  group->transform().SetPosition({0.f, 0.f, 20.f});
  Frames(1);
  EXPECT_FALSE(copy.isVisible());
  EXPECT_EQ(DrawnAt({0.f, 0.f, 10.f}), 0);
  EXPECT_EQ(backend->items.size(), 2u);
  group->transform().SetPosition({60.f, 0.f, 10.f});
  // Out of the group it is culled on its own again.
  group->ClearCopyRenderers();
  EXPECT_EQ(copy.group(), nullptr);
  Frames(1);
  EXPECT_TRUE(copy.isVisible());
  EXPECT_GT(copy.boundsAsked, 0);
  EXPECT_EQ(DrawnAt({0.f, 0.f, 10.f}), 1);
}

TEST_F(RenderGroupTest, RemovedDisabledAndDestroyedMembers) {
  group->transform().SetPosition({0.f, 0.f, 10.f});
  // A disabled member is neither visible nor drawn; the other still is.
  members[0]->SetEnabled(false);
  Frames(1);
  EXPECT_FALSE(members[0]->isVisible());
  EXPECT_TRUE(members[1]->isVisible());
  EXPECT_EQ(backend->items.size(), 1u);
  members[0]->SetEnabled(true);
  // Removed: back in the renderer list, culled by its own bounds.
  group->Remove(*members[0]);
  EXPECT_EQ(members[0]->group(), nullptr);
  ASSERT_EQ(group->members().size(), 1u);
  group->transform().SetPosition({60.f, 0.f, 10.f});
  members[0]->transform().SetPosition({0.f, 0.f, 10.f});
  Frames(1);
  EXPECT_TRUE(members[0]->isVisible());
  EXPECT_FALSE(members[1]->isVisible());
  EXPECT_EQ(backend->items.size(), 1u);
  // Added twice it is listed once; joining another group leaves this one.
  group->Add(*members[1]);
  EXPECT_EQ(group->members().size(), 1u);
  auto& other = Make("Other").AddComponent<RenderGroup>();
  other.Add(*members[1]);
  EXPECT_EQ(members[1]->group(), &other);
  EXPECT_TRUE(group->members().empty());
  ASSERT_EQ(other.members().size(), 1u);
  group->Add(*members[1]);
  EXPECT_EQ(members[1]->group(), group);
  EXPECT_TRUE(other.members().empty());
  // A destroyed member leaves its group.
  Scene::Destroy(&members[1]->gameObject());
  Frames(1);
  EXPECT_TRUE(group->members().empty());
}

// The per-renderer cull keeps a renderer's bounds while nothing they depend
// on moved.
using CullBoundsTest = RenderGroupTest;

TEST_F(CullBoundsTest, BoundsAreKeptUntilTheTransformOrWhatTheyFollowChanges) {
  CountingRenderer& still = Box(nullptr, {0.f, 0.f, 10.f});
  Frames(3);
  EXPECT_EQ(still.boundsAsked, 1);
  EXPECT_TRUE(still.isVisible());
  // Writing the same place changes nothing; moving it out of view is seen.
  still.transform().SetPosition({0.f, 0.f, 10.f});
  Frames(1);
  EXPECT_EQ(still.boundsAsked, 1);
  still.transform().SetPosition({0.f, 0.f, -10.f});
  Frames(1);
  EXPECT_EQ(still.boundsAsked, 2);
  EXPECT_FALSE(still.isVisible());
  // So is a parent moving it back, and a new mesh.
  GameObject& parent = Make("Parent");
  still.transform().SetParent(&parent.transform(), true);
  Frames(1);
  const int before = still.boundsAsked;
  parent.transform().SetPosition({0.f, 0.f, 20.f});
  Frames(1);
  EXPECT_EQ(still.boundsAsked, before + 1);
  EXPECT_TRUE(still.isVisible());
  still.SetMesh(Mesh::Primitive(PrimitiveType::Sphere));
  Frames(1);
  EXPECT_EQ(still.boundsAsked, before + 2);

  // Parts on the renderer's own transform keep the bounds; a part on another
  // transform (a bone that moves by itself) has them asked every frame.
  CountingRenderer& own = Box(nullptr, {1.f, 0.f, 10.f});
  own.AddPart(own.transform(), Mesh::Primitive(PrimitiveType::Box), glm::mat4(1.f));
  CountingRenderer& boned = Box(nullptr, {-1.f, 0.f, 10.f});
  GameObject& bone = Make("Bone", &boned.transform());
  boned.AddPart(bone.transform(), Mesh::Primitive(PrimitiveType::Box), glm::mat4(1.f));
  Frames(3);
  EXPECT_EQ(own.boundsAsked, 1);
  EXPECT_EQ(boned.boundsAsked, 3);
  // With its parts cleared it keeps them again.
  boned.ClearParts();
  Frames(3);
  EXPECT_EQ(boned.boundsAsked, 4);
}

}  // namespace
