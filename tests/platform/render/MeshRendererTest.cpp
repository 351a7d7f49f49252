/*
 * Checks how renderers turn their state into draw items, and the meshes, materials and ordering
 * this rests on. Some tests call CollectDraws or Add on a local RenderQueue and read its items
 * directly, so they need no frame. The tests of destruction and cull bounds step the engine with
 * Frames before reading the result. The fixture's material is shared by the boxes, so a colour set
 * on it shows on each box without its own property block.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RenderFixture.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/ShaderProperty.h"

using namespace Platform;

TEST(MeshPrimitives, BoundsMatchTheirNominalSizes) {
  // Sizes are full extents, not half extents. The limb's depth is 0.25 * cos(30°) = 0.2165, the
  // flat-to-flat width of a hexagon 0.25 across its corners.
  struct Case {
    PrimitiveType type;
    Vector3 size;
  } cases[] = {
      {PrimitiveType::Box, {1.f, 1.f, 1.f}},
      {PrimitiveType::Sphere, {1.f, 1.f, 1.f}},
      {PrimitiveType::Capsule, {1.f, 2.f, 1.f}},
      {PrimitiveType::Cylinder, {1.f, 1.f, 1.f}},
      {PrimitiveType::Plane, {10.f, 0.f, 10.f}},
      {PrimitiveType::Quad, {1.f, 0.f, 1.f}},
      {PrimitiveType::FigureLimb, {0.25f, 1.f, 0.2165f}},  // six-sided: narrower across the flats
  };
  for (const Case& c : cases) {
    // The reference outlives the pointer returned here, so it relies on the shared primitive
    // staying alive.
    const Mesh& m = *Mesh::Primitive(c.type);
    // The length of the difference puts one tolerance on all three axes together.
    EXPECT_LT(glm::length(m.bounds().size() - c.size), 0.02f) << static_cast<int>(c.type);
    EXPECT_EQ(m.indices.size() % 3, 0u);
    // ASSERT ends the test at the first bad index instead of reporting each one.
    for (auto i : m.indices) ASSERT_LT(i, m.vertices.size());
  }
  // Built once, shared after.
  EXPECT_EQ(Mesh::Primitive(PrimitiveType::Box).get(), Mesh::Primitive(PrimitiveType::Box).get());
}

namespace {
class MeshRendererTest : public RenderFixture {};
}  // namespace

TEST_F(MeshRendererTest, PropertyBlockColourAndClipValuesReachTheDrawList) {
  material->SetColor({0.5f, 0.5f, 0.5f, 1.f});
  MeshRenderer& a = MakeBox("a", {0.f, 0.f, 0.f});
  MeshRenderer& b = MakeBox("b", {1.f, 0.f, 0.f});
  MaterialPropertyBlock block;
  block.SetColor(ShaderProperty::PropertyToID("_Color"), {1.f, 0.f, 0.f, 1.f});
  block.SetFloat(ShaderProperty::PropertyToID("_TexIndex"), 2.f);
  block.SetFloat(ShaderProperty::PropertyToID("_Length"), 0.8f);
  block.SetFloat(ShaderProperty::PropertyToID("_StartAnimTime"), 1.5f);
  b.SetPropertyBlock(block);
  RenderQueue q;
  // The queue is not sorted here, so items keep collection order: a is item 0, b is item 1.
  a.CollectDraws(q, RenderContext{});
  b.CollectDraws(q, RenderContext{});
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q.items()[0].color, Color(0.5f, 0.5f, 0.5f, 1.f));  // the shared material's
  EXPECT_EQ(q.items()[1].color, Color(1.f, 0.f, 0.f, 1.f));
  // The block's floats are packed as x = _TexIndex, y = _Length, z = _StartAnimTime; w stays 0.
  EXPECT_EQ(q.items()[1].params, Vector4(2.f, 0.8f, 1.5f, 0.f));
  // Column 3 of a glm matrix holds the translation.
  EXPECT_EQ(Vector3(q.items()[1].model[3]), Vector3(1.f, 0.f, 0.f));
  // Changing the shared material changes every renderer without a block.
  material->SetColor({0.f, 0.f, 1.f, 1.f});
  EXPECT_EQ(a.ResolvedColor(), Color(0.f, 0.f, 1.f, 1.f));
  EXPECT_EQ(b.ResolvedColor(), Color(1.f, 0.f, 0.f, 1.f));
  b.ClearPropertyBlock();
  EXPECT_EQ(b.ResolvedColor(), Color(0.f, 0.f, 1.f, 1.f));
}

TEST_F(MeshRendererTest, SortGroupsByMaterialAndMeshKeepingInsertionOrder) {
  auto other = Material::Create(ShaderKind::Lit);
  auto shadow = Material::Create(ShaderKind::Shadow);
  const Mesh& box = *Mesh::Primitive(PrimitiveType::Box);
  const Mesh& ball = *Mesh::Primitive(PrimitiveType::Sphere);
  RenderQueue q;
  // The red channel numbers the items 0 to 4 in insertion order. The shadow goes in first, so only
  // the sort can put it last.
  q.Add(box, *shadow, glm::mat4(1.f), Color(0.f));
  q.Add(ball, *material, glm::mat4(1.f), Color(1.f));
  q.Add(box, *other, glm::mat4(1.f), Color(2.f));
  q.Add(box, *material, glm::mat4(1.f), Color(3.f));
  q.Add(ball, *material, glm::mat4(1.f), Color(4.f));
  q.Sort(Vec3::zero, Vec3::forward);
  std::vector<float> order;
  for (auto& i : q.items()) order.push_back(i.color.r);
  // Opaque materials by creation, each by mesh, equal keys in insertion
  // order; the blended shadow last.
  const bool boxFirst = box.id() < ball.id();
  // With the box's id lower, the fixture's older material gives box 3, then balls 1 and 4; the
  // newer material gives 2, and the shadow 0. With the ball's id lower, 1 and 4 come before 3.
  const std::vector<float> expected =
      boxFirst ? std::vector<float>{3.f, 1.f, 4.f, 2.f, 0.f} : std::vector<float>{1.f, 4.f, 3.f, 2.f, 0.f};
  EXPECT_EQ(order, expected);
}

TEST(MaterialTest, TheDrawQueueFollowsTheShaderAndTheBlendingUntilSet) {
  struct Case {
    ShaderKind shader;
    int opaque, blended;
  } cases[] = {
      {ShaderKind::Lit, 2000, 3000},    {ShaderKind::Unlit, 2000, 3000},  {ShaderKind::Sky, 1000, 1000},
      {ShaderKind::Ground, 2400, 2400}, {ShaderKind::Shadow, 2500, 2500}, {ShaderKind::Trail, 2000, 3000},
  };
  for (const Case& c : cases) {
    auto m = Material::Create(c.shader);
    // Some kinds start out blended: a Trail begins at 3000 and drops to 2000 only once
    // transparency is turned off.
    const int initial = m->transparent() ? c.blended : c.opaque;
    EXPECT_EQ(m->renderQueue(), initial) << static_cast<int>(c.shader);
    m->SetTransparent(true);
    EXPECT_EQ(m->renderQueue(), c.blended) << static_cast<int>(c.shader);
    m->SetTransparent(false);
    EXPECT_EQ(m->renderQueue(), c.opaque) << static_cast<int>(c.shader);
    // 2600 appears nowhere in the table, so the last check cannot pass on a derived value.
    m->SetRenderQueue(2600);
    m->SetTransparent(true);
    EXPECT_EQ(m->renderQueue(), 2600) << "a queue once set stays";
  }
  EXPECT_TRUE(Material::Create(ShaderKind::Trail)->transparent());
  EXPECT_TRUE(Material::Create(ShaderKind::Shadow)->transparent());
  EXPECT_FALSE(Material::Create(ShaderKind::Lit)->transparent());
}

TEST_F(MeshRendererTest, BlobShadowLiesOnTheGroundAndFadesWithHeight) {
  MeshRenderer& r = MakeBox("a", {2.f, 0.5f, 3.f});
  r.SetBlobShadow(0.6f);
  auto shadowMat = Material::Create(ShaderKind::Shadow);
  RenderContext ctx;
  ctx.shadowMaterial = shadowMat.get();
  ctx.shadowMesh = Mesh::Primitive(PrimitiveType::Quad).get();
  RenderQueue q;
  r.CollectDraws(q, ctx);
  ASSERT_EQ(q.size(), 2u);
  const DrawItem& s = q.items()[1];
  EXPECT_EQ(s.material, shadowMat.get());
  EXPECT_NEAR(s.model[3].x, 2.f, 1e-5f);
  EXPECT_NEAR(s.model[3].y, 0.02f, 1e-5f);
  EXPECT_NEAR(s.model[3].z, 3.f, 1e-5f);
  // Copied now, because s refers to an item in the queue that is cleared below.
  const float lowAlpha = s.color.a;
  r.transform().SetPosition({2.f, 4.f, 3.f});
  // CollectDraws appends, so without clearing, the earlier two items would still be counted.
  q.Clear();
  r.CollectDraws(q, ctx);
  ASSERT_EQ(q.size(), 2u);
  EXPECT_LT(q.items()[1].color.a, lowAlpha);
  r.transform().SetPosition({2.f, 50.f, 3.f});
  q.Clear();
  r.CollectDraws(q, ctx);
  EXPECT_EQ(q.size(), 1u);  // too high for a shadow
}

TEST_F(MeshRendererTest, TheRendererListKeepsEnablingOrderAcrossDisablesAndDestruction) {
  MeshRenderer* a = &MakeBox("a", Vector3(0.f));
  MeshRenderer* b = &MakeBox("b", Vector3(0.f));
  MeshRenderer* c = &MakeBox("c", Vector3(0.f));
  MeshRenderer* d = &MakeBox("d", Vector3(0.f));
  MeshRenderer* e = &MakeBox("e", Vector3(0.f));
  // Copies the list through fresh calls to All(), which return it without holes even when no frame
  // has run since a disable.
  auto listed = [] {
    std::vector<Renderer*> out(Renderer::All().begin(), Renderer::All().end());
    return out;
  };
  EXPECT_EQ(listed(), (std::vector<Renderer*>{a, b, c, d, e}));

  // A walk that disables a renderer sees a hole in its place, not a shift.
  const std::vector<Renderer*>& walk = Renderer::All();
  b->gameObject().SetActive(false);
  ASSERT_EQ(walk.size(), 5u);
  EXPECT_EQ(walk[1], nullptr);
  EXPECT_EQ(walk[2], c);

  Scene::Destroy(&d->gameObject());
  Frames(1);
  EXPECT_EQ(listed(), (std::vector<Renderer*>{a, c, e}));
  // Enabling again appends at the end: b comes back after e, and c later after b, not in their old
  // places.
  b->gameObject().SetActive(true);
  c->gameObject().SetActive(false);
  EXPECT_EQ(listed(), (std::vector<Renderer*>{a, e, b}));
  c->gameObject().SetActive(true);
  EXPECT_EQ(listed(), (std::vector<Renderer*>{a, e, b, c}));
}

// A renderer's cull bounds follow a reparenting: its own transform and the
// new parent's moves may add up to what they were under the old one.
TEST_F(MeshRendererTest, CullBoundsFollowANewParent) {
  MakeCamera({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}).SetClipPlanes(0.3f, 100.f);
  Transform& a = Make("a").transform();
  Transform& b = Make("b").transform();
  Transform& c = Make("c").transform();
  for (float x : {4.f, -2.f, 2.f}) a.SetPosition({x, 0.f, 10.f});   // moved three times
  for (float x : {-7.f, -61.f}) b.SetPosition({x, 0.f, 10.f});      // twice
  for (float x : {30.f, 50.f, 2.f}) c.SetPosition({x, 0.f, 10.f});  // three times, as a
  MeshRenderer& box = MakeBox("x", Vector3(0.f));
  // Passing false keeps the local position, so the box moves with its new parent: a ends at x = 2,
  // and local x = 1 gives 3.
  box.transform().SetParent(&a, false);
  box.transform().SetLocalPosition({1.f, 0.f, 0.f});
  Frames(1);
  ASSERT_NEAR(box.cullBounds().center.x, 3.f, 1e-4f);
  EXPECT_TRUE(box.isVisible());

  // b ends at x = -61, so the box lands at -60. b moved twice and a three times, so a sum that
  // also counted the reparenting would come out unchanged.
  box.transform().SetParent(&b, false);
  Frames(1);
  EXPECT_NEAR(box.cullBounds().center.x, -60.f, 1e-4f);
  EXPECT_FALSE(box.isVisible()) << "culled where it stands, not where it stood";

  box.transform().SetParent(&a, false);
  Frames(1);
  box.transform().SetParent(&c, false);  // a parent that moved as often as the old one
  // c stood at x = 2 just like a, so the reparenting alone leaves the box at 3; this move takes it
  // to -40 + 1 = -39.
  c.SetPosition({-40.f, 0.f, 10.f});
  Frames(1);
  EXPECT_NEAR(box.cullBounds().center.x, -39.f, 1e-4f);
  EXPECT_FALSE(box.isVisible());
}
