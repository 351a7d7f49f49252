/*
 * Registers what levels are made of: solid obstacles, invisible area markers, background scenery
 * and the wrap-around arenas. Meshes, materials and scenery lists are made once at registration
 * and shared by all objects built from a recipe; the recipes add components to a root when they
 * run. Scenery comes from builders that place pieces with OnRing and Jitter, which give the same
 * result on every run. The arena recipes differ from the rest in needing a theme list that
 * outlives them.
 */
#include "content/LevelTemplates.h"

#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "closed_space/FakeObject.h"
#include "closed_space/Layers.h"
#include "closed_space/RealObject.h"
#include "content/DasherTemplates.h"
#include "dashers/BounceObstacle.h"
#include "levels/LevelCenter.h"
#include "levels/LevelElement.h"
#include "levels/LevelElementWithFakes.h"
#include "looks/BackgroundObject.h"
#include "looks/GroundThemeSetter.h"
#include "looks/ThemeData.h"
#include "looks/ThemeList.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "spawners/DasherBounds.h"
#include "spawners/FoodBounds.h"

namespace Content {

namespace {

using Platform::Color;
using Platform::GameObject;
using Platform::Material;
using Platform::Mesh;
using Platform::MeshRenderer;
using Platform::PrimitiveType;
using Platform::Vector3;

constexpr float kPushAwayForce = 5.f;

// Ground beyond each wrap edge, where the mirrored copies are seen.
constexpr float kGroundBeyondEdge = 60.f;

MeshRenderer& Render(GameObject& go, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material) {
  auto& r = go.AddComponent<MeshRenderer>();
  r.SetMesh(mesh);
  r.SetSharedMaterial(material);
  r.SetVisible(true);
  return r;
}

// Captured by value in up to three recipes, which then share the mesh and material through the
// pointers.
struct ObstacleLook {
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;
  Color trim;  // the darker band at the foot
};

// The unit shape, solid and bouncing: the level's scale makes it a wall, a
// crate or a pillar of any size. Copies across an edge are solid too, so a
// dasher about to wrap meets the obstacle it will find on the other side.
void BuildSolid(GameObject& root, const ObstacleLook& look, bool cylinder) {
  root.SetLayer(ClosedSpace::Layers::Obstacle);
  auto& r = Render(root, look.mesh, look.material);
  // The matrix scales first and then moves: a band 0.08 high, centred at -0.46, runs from -0.5 to
  // -0.42 and so ends level with the foot. Its width of 1.04 stands out by 0.02 on each side, so
  // the main shape doesn't cover it. The band stretches with the level's scale; on an obstacle 4
  // units high it is 0.32 high.
  r.AddPart(root.transform(), look.mesh,
            glm::translate(glm::mat4(1.f), {0.f, -0.46f, 0.f}) * glm::scale(glm::mat4(1.f), {1.04f, 0.08f, 1.04f}),
            look.trim, true);
  if (cylinder) {
    auto& c = root.AddComponent<Platform::CapsuleCollider>();
    c.SetRadius(0.5f);
    c.SetHeight(1.f);
  } else {
    root.AddComponent<Platform::BoxCollider>().SetSize(Vector3(1.f));
  }
  root.AddComponent<Obstacles::BounceObstacle>()._pushAwayForce = kPushAwayForce;
}

// One obstacle yields three recipes over the same solid body. The plain one is a LevelElement, the
// wrapped one a RealObject that knows its copy's template, and the copy carries only a FakeObject.
// A change to the shared body belongs in BuildSolid, or the copies would differ from what they
// mirror.
void RegisterObstacle(const char* name, const ObstacleLook& look, bool cylinder) {
  Platform::TemplateLibrary::Register(name, [look, cylinder](GameObject& root) {
    BuildSolid(root, look, cylinder);
    root.AddComponent<Levels::LevelElement>();
  });
  const std::string wrapped = std::string(name) + LevelNames::WrappedSuffix;
  const Platform::Template& fake =
      Platform::TemplateLibrary::Register(wrapped + "/Fake", [look, cylinder](GameObject& root) {
        BuildSolid(root, look, cylinder);
        root.AddComponent<ClosedSpace::FakeObject>();
      });
  // The copy is registered before this so that its address can be captured. The address must stay
  // valid while the wrapped recipe is in use.
  Platform::TemplateLibrary::Register(wrapped, [look, cylinder, fake = &fake](GameObject& root) {
    BuildSolid(root, look, cylinder);
    auto& real = root.AddComponent<ClosedSpace::RealObject>();
    real._fakeTemplate = fake;
    real._root = &root.transform();
    root.AddComponent<Levels::LevelElementWithFakes>()._realObject = &real;
  });
}

// Area has to be a component type with a _renderer member that accepts a MeshRenderer pointer. The
// renderer is switched off but not left out, because the area still refers to it.
template <class Area>
void RegisterArea(const char* name) {
  Platform::TemplateLibrary::Register(name, [](GameObject& root) {
    auto& r = root.AddComponent<MeshRenderer>();
    r.SetMesh(Mesh::Primitive(PrimitiveType::Box));
    r.SetEnabled(false);  // marks an area, never drawn
    root.AddComponent<Area>()._renderer = &r;
  });
}

// A ring of decorations around the arena, far enough out for the largest one.
struct Piece {
  PrimitiveType mesh;
  Vector3 position;
  Vector3 scale;
  float yaw = 0.f;
  float tilt = 0.f;
  Color color;
};

// All pieces become parts of one renderer with one material, so lit or unlit is a choice for the
// whole background, while colour is set for each piece. The list is moved into the recipe and read
// again on each build.
void RegisterBackground(const char* name, std::vector<Piece> pieces, bool unlit = false) {
  auto material = Material::Create(unlit ? Platform::ShaderKind::Unlit : Platform::ShaderKind::Lit);
  Platform::TemplateLibrary::Register(name, [pieces = std::move(pieces), material](GameObject& root) {
    root.AddComponent<Themes::Background::BackgroundObject>();
    auto& r = root.AddComponent<MeshRenderer>();
    r.SetSharedMaterial(material);
    r.SetVisible(true);
    for (const Piece& p : pieces) {
      // As the calls are read backwards, a piece is scaled, tilted about x, turned about y and
      // then moved. The yaw therefore also decides the direction in which a tilted piece leans.
      glm::mat4 m = glm::translate(glm::mat4(1.f), p.position);
      m = glm::rotate(m, glm::radians(p.yaw), {0.f, 1.f, 0.f});
      m = glm::rotate(m, glm::radians(p.tilt), {1.f, 0.f, 0.f});
      m = glm::scale(m, p.scale);
      r.AddPart(root.transform(), Mesh::Primitive(p.mesh), m, p.color, true);
    }
  });
}

// Deterministic spread of pieces around a ring (no shared random draws at
// registration time).
float Jitter(int i, int salt) {
  // Unsigned arithmetic wraps by definition, so large products are no problem here. The result
  // goes from 0 to 0.999 in steps of 0.001. For i 0 and salt 1, h is 40503, shifted right by 8 it
  // is 158, and the result is 0.158. The same pair gives the same number each time, so independent
  // values need different salts.
  const unsigned h = static_cast<unsigned>(i * 2654435761u) ^ static_cast<unsigned>(salt * 40503u);
  return static_cast<float>((h >> 8) % 1000u) / 1000.f;
}

Vector3 OnRing(int i, int count, float radius, int salt) {
  // Each piece owns a slot of 360 / count degrees and moves forward by less than 0.6 of it, so
  // neighbours keep their order and at least 0.4 of a slot between them. The distance varies from
  // 0.85 to just under 1.15 of the radius. With i 0, count 22, radius 125 and salt 1, the angle is
  // about 1.55 degrees and the distance about 118.1. Salt + 1 is used up here as well.
  const float a = glm::radians(360.f * (static_cast<float>(i) + 0.6f * Jitter(i, salt)) / static_cast<float>(count));
  const float r = radius * (0.85f + 0.3f * Jitter(i, salt + 1));
  return {r * std::sin(a), 0.f, r * std::cos(a)};
}

std::vector<Piece> Hills() {
  std::vector<Piece> pieces;
  for (int i = 0; i < 22; ++i) {
    const Vector3 p = OnRing(i, 22, 125.f, 1);
    // Salt 2 is also what OnRing used for the distance, so a hill further out is wider too: the
    // first one, at about 118.1, is 37.9 wide. The other builders tie a size or turn to the
    // distance in the same way; pick an unused salt to break the link.
    const float w = 30.f + 25.f * Jitter(i, 2);
    const float shade = 0.85f + 0.15f * Jitter(i, 3);
    pieces.push_back({PrimitiveType::Sphere,
                      p,
                      {w, 14.f + 16.f * Jitter(i, 4), w * 0.8f},
                      0.f,
                      0.f,
                      {0.30f * shade, 0.58f * shade, 0.26f * shade, 1.f}});
  }
  for (int i = 0; i < 30; ++i) {  // trees between the hills
    // The trees stand between about 78 and 106 from the centre, mostly inside the ring of hills.
    // The trunk is 4 high and centred at 2, so its foot is on the ground.
    const Vector3 p = OnRing(i, 30, 92.f, 5);
    pieces.push_back(
        {PrimitiveType::Cylinder, p + Vector3(0.f, 2.f, 0.f), {1.2f, 4.f, 1.2f}, 0.f, 0.f, {0.45f, 0.30f, 0.18f, 1.f}});
    pieces.push_back({PrimitiveType::Sphere,
                      p + Vector3(0.f, 6.f, 0.f),
                      Vector3(5.5f + 2.f * Jitter(i, 6)),
                      0.f,
                      0.f,
                      {0.18f, 0.48f, 0.20f, 1.f}});
  }
  return pieces;
}

std::vector<Piece> Dunes() {
  std::vector<Piece> pieces;
  for (int i = 0; i < 18; ++i) {
    const Vector3 p = OnRing(i, 18, 120.f, 11);
    const float w = 40.f + 30.f * Jitter(i, 12);
    // A dune is twice as long as it is deep, so it gets a random yaw; otherwise all would lie
    // parallel.
    pieces.push_back({PrimitiveType::Sphere,
                      p,
                      {w, 10.f + 10.f * Jitter(i, 13), w * 0.5f},
                      360.f * Jitter(i, 14),
                      0.f,
                      {0.93f, 0.74f, 0.45f, 1.f}});
  }
  for (int i = 0; i < 16; ++i) {  // cacti with one arm
    const Vector3 p = OnRing(i, 16, 85.f, 15);
    const float h = 6.f + 4.f * Jitter(i, 16);
    const Color green{0.30f, 0.55f, 0.28f, 1.f};
    pieces.push_back(
        {PrimitiveType::Capsule, p + Vector3(0.f, h * 0.5f, 0.f), {1.6f, h * 0.5f, 1.6f}, 0.f, 0.f, green});
    // The arm is moved along x and has no yaw, so it points the same way on each cactus, at 60
    // percent of that cactus's height.
    pieces.push_back({PrimitiveType::Capsule, p + Vector3(1.4f, h * 0.6f, 0.f), {1.f, 1.2f, 1.f}, 0.f, 0.f, green});
  }
  return pieces;
}

std::vector<Piece> IceSpikes() {
  std::vector<Piece> pieces;
  for (int i = 0; i < 40; ++i) {
    const Vector3 p = OnRing(i, 40, 105.f, 21);
    const float h = 12.f + 26.f * Jitter(i, 22);
    const float tint = 0.85f + 0.15f * Jitter(i, 23);
    // Centring the box at 0.4 of its height sinks a tenth of it into the ground: a spike 20 high
    // runs from -2 to 18 before tilting. The buried part covers the foot when the spike leans, by
    // up to 8 degrees either way.
    pieces.push_back({PrimitiveType::Box,
                      p + Vector3(0.f, h * 0.4f, 0.f),
                      {3.f, h, 3.f},
                      45.f * Jitter(i, 24),
                      -8.f + 16.f * Jitter(i, 25),
                      {0.70f * tint, 0.88f * tint, 1.f, 1.f}});
  }
  for (int i = 0; i < 12; ++i)  // snow banks
    pieces.push_back({PrimitiveType::Sphere,
                      OnRing(i, 12, 130.f, 26),
                      {45.f, 12.f, 30.f},
                      360.f * Jitter(i, 27),
                      0.f,
                      {0.96f, 0.98f, 1.f, 1.f}});
  return pieces;
}

std::vector<Piece> Crystals() {
  std::vector<Piece> pieces;
  const Color colors[3] = {{0.35f, 0.95f, 1.f, 1.f}, {0.95f, 0.35f, 0.95f, 1.f}, {1.f, 0.85f, 0.35f, 1.f}};
  for (int i = 0; i < 36; ++i) {
    const Vector3 p = OnRing(i, 36, 100.f, 31);
    const float h = 8.f + 18.f * Jitter(i, 32);
    // These lean up to 20 degrees, more than the ice spikes, so they are sunk deeper: at 0.35 of
    // the height, a crystal 20 high starts at -3. The 36 pieces divide evenly by three colours, so
    // the last and first pieces differ in colour as well.
    pieces.push_back({PrimitiveType::Box,
                      p + Vector3(0.f, h * 0.35f, 0.f),
                      {2.5f, h, 2.5f},
                      45.f,
                      -20.f + 40.f * Jitter(i, 33),
                      colors[i % 3]});
  }
  return pieces;
}

std::vector<Piece> Lollipops() {
  std::vector<Piece> pieces;
  const Color candy[4] = {
      {1.f, 0.45f, 0.65f, 1.f}, {0.55f, 0.85f, 1.f, 1.f}, {1.f, 0.9f, 0.4f, 1.f}, {0.7f, 1.f, 0.6f, 1.f}};
  for (int i = 0; i < 24; ++i) {
    const Vector3 p = OnRing(i, 24, 95.f, 41);
    const float h = 10.f + 10.f * Jitter(i, 42);
    // The stick is centred at half its height and ends at h, exactly where the candy ball is
    // centred. Change both offsets together.
    pieces.push_back(
        {PrimitiveType::Cylinder, p + Vector3(0.f, h * 0.5f, 0.f), {0.8f, h, 0.8f}, 0.f, 0.f, {1.f, 1.f, 1.f, 1.f}});
    pieces.push_back({PrimitiveType::Sphere, p + Vector3(0.f, h, 0.f), Vector3(7.f), 0.f, 0.f, candy[i % 4]});
  }
  for (int i = 0; i < 14; ++i)
    pieces.push_back(
        {PrimitiveType::Sphere, OnRing(i, 14, 130.f, 43), {35.f, 16.f, 35.f}, 0.f, 0.f, {0.98f, 0.80f, 0.90f, 1.f}});
  return pieces;
}

}  // namespace

// Registration uses this same function, so looking arenas up through it keeps the two names in
// step.
std::string ArenaTemplateName(int size) { return LevelNames::ArenaPrefix + std::to_string(size); }

void RegisterLevelElementTemplates() {
  auto box = Mesh::Primitive(PrimitiveType::Box);
  auto cylinder = Mesh::Primitive(PrimitiveType::Cylinder);
  const Color trim{0.35f, 0.32f, 0.30f, 1.f};
  RegisterObstacle(LevelNames::Wall,
                   {box, Material::Create(Platform::ShaderKind::Lit, {0.93f, 0.88f, 0.80f, 1.f}), trim}, false);
  RegisterObstacle(
      LevelNames::Crate,
      {box, Material::Create(Platform::ShaderKind::Lit, {0.84f, 0.56f, 0.28f, 1.f}), {0.55f, 0.33f, 0.15f, 1.f}},
      false);
  RegisterObstacle(LevelNames::Pillar,
                   {cylinder, Material::Create(Platform::ShaderKind::Lit, {0.97f, 0.97f, 0.99f, 1.f}), trim}, true);
  RegisterArea<Spawners::DasherBounds>(LevelNames::DasherBounds);
  RegisterArea<Spawners::FoodBounds>(LevelNames::FoodBounds);
  RegisterBackground(LevelNames::Hills, Hills());
  RegisterBackground(LevelNames::Dunes, Dunes());
  RegisterBackground(LevelNames::IceSpikes, IceSpikes());
  // The only unlit background: its colours are shown without shading.
  RegisterBackground(LevelNames::Crystals, Crystals(), true);
  RegisterBackground(LevelNames::Lollipops, Lollipops());
}

void RegisterArenaTemplates(const Data::ThemeList& themes) {
  // The recipes and the theme setters they create keep this pointer, so the list must outlive both
  // the registered recipes and the arenas built from them.
  const Data::ThemeList* list = &themes;
  for (int size : LevelNames::ArenaSizes) {
    // The ground is larger than the level by 60 on each side: a level of 40 gets a plane of 160.
    // LevelCenter and the wrap below use the bare size, as only the inner square is played on.
    auto ground = Mesh::CreatePlane(static_cast<float>(size) + 2.f * kGroundBeyondEdge, 16);
    Platform::TemplateLibrary::Register(ArenaTemplateName(size), [size, ground, list](GameObject& root) {
      root.AddComponent<Levels::LevelCenter>()._levelSize = static_cast<float>(size);
      GameObject& floor = root.scene().CreateGameObject("Ground", &root.transform());
      // The default theme is looked up when an arena is built, not at registration. Without one
      // the ground starts with no material.
      auto& r = Render(floor, ground, list->DefaultTheme() ? list->DefaultTheme()->GroundMaterial() : nullptr);
      auto& setter = floor.AddComponent<Themes::GroundThemeSetter>();
      setter._themeList = list;
      setter._renderer = &r;
      // Zones and teleporters that make this square wrap around.
      DasherTemplates::BuildArenaWrap(root, static_cast<float>(size));
    });
  }
}

}  // namespace Content
