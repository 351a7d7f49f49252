/*
 * Builds dashers, bullets, tower tiles, trails, obstacles, input surfaces and the wrap-around
 * arena, and registers a builder for each under a name in TemplateLibrary. Register stores the
 * tunable numbers in one shared DasherAssets first; builders read it when they run. A builder adds
 * children and components, then wires them by raw pointers and finds other templates by name. Real
 * dashers, leaders and bullets hold the template of a lighter copy, and BuildArenaWrap lays out
 * the zones and teleporters at the edges. Meshes sized by tunable numbers are cached and rebuilt
 * on the next request after those numbers change.
 */
#include "content/DasherTemplates.h"

#include "content/EffectTemplates.h"

#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "closed_space/FakeDasher.h"
#include "closed_space/FakeLeader.h"
#include "closed_space/FakeZone.h"
#include "closed_space/Layers.h"
#include "closed_space/RealBullet.h"
#include "closed_space/RealDasher.h"
#include "closed_space/RealLeader.h"
#include "closed_space/RealObjectsBatch.h"
#include "closed_space/RealZone.h"
#include "closed_space/Teleporter.h"
#include "closed_space/TeleporterTarget.h"
#include "content/BotBrain.h"
#include "content/CurveKeys.h"
#include "dashers/BounceObstacle.h"
#include "dashers/Dasher.h"
#include "dashers/DetectionTrigger.h"
#include "dashers/EffectsController.h"
#include "dashers/TowerTrail.h"
#include "dashers/control/JoystickUI.h"
#include "dashers/control/PlayerDasherControl.h"
#include "dashers/control/TapPanel.h"
#include "dashers/tower/BodyCollider.h"
#include "dashers/tower/Leader.h"
#include "dashers/tower/Tile.h"
#include "dashers/tower/TileLocalMover.h"
#include "dashers/tower/TiledTower.h"
#include "dashers/tower/TowerBendController.h"
#include "match/Bullet.h"
#include "match/Gun.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Figure.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderGroup.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Content {

using ClosedSpace::Layers;
using Platform::GameObject;
using Platform::Template;
using Platform::TemplateLibrary;
using Platform::Transform;
using Platform::Vector3;
using Names = DasherTemplateNames;

namespace {

// Holds the built-in defaults until Register overwrites it. Builders copy the numbers into
// components as they run, so a later Register affects objects built after it and leaves the fields
// of existing ones as they were.
DasherAssets& CurrentAssets() {
  static DasherAssets assets;
  return assets;
}

// One instance of each material serves everything built here. The two fans, the landing marker and
// the trail are drawn with alpha below 1, which is why the constructor marks those four
// transparent.
struct Materials {
  std::shared_ptr<Platform::Material> tile = Platform::Material::Create(Platform::ShaderKind::Lit);
  std::shared_ptr<Platform::Material> figure = Platform::Material::Create(Platform::ShaderKind::Lit);
  std::shared_ptr<Platform::Material> crown =
      Platform::Material::Create(Platform::ShaderKind::Lit, Platform::Color(1.f, 0.82f, 0.18f, 1.f));
  // The duel's two fans: the player's own cool and outlined all round, the
  // rival's warm with a broken outline, so neither is taken for the other.
  std::shared_ptr<Platform::Material> indicator =
      Platform::Material::Create(Platform::ShaderKind::Unlit, Platform::Color(1.f, 0.32f, 0.22f, 0.5f));
  std::shared_ptr<Platform::Material> playerIndicator =
      Platform::Material::Create(Platform::ShaderKind::Unlit, Platform::Color(0.2f, 0.85f, 1.f, 0.5f));
  std::shared_ptr<Platform::Material> marker =
      Platform::Material::Create(Platform::ShaderKind::Unlit, Platform::Color(1.f, 0.42f, 0.12f, 0.7f));
  std::shared_ptr<Platform::Material> trail = Platform::Material::Create(Platform::ShaderKind::Trail);
  std::shared_ptr<Platform::Material> bullet =
      Platform::Material::Create(Platform::ShaderKind::Lit, Platform::Color(1.f, 0.42f, 0.12f, 1.f));
  std::shared_ptr<Platform::Material> obstacle =
      Platform::Material::Create(Platform::ShaderKind::Lit, Platform::Color(0.55f, 0.58f, 0.66f, 1.f));
  Materials() {
    indicator->SetTransparent(true);
    playerIndicator->SetTransparent(true);
    marker->SetTransparent(true);
    trail->SetTransparent(true);
  }
};

// A function-local static, so the materials are created when a builder first asks for them and not
// during static initialisation.
Materials& Mats() {
  static Materials m;
  return m;
}

// Creates the object in the parent's own scene and hangs it under the parent's transform. The
// position is local, so the offsets callers pass move and turn with the parent.
GameObject& Child(GameObject& parent, const char* name, const Vector3& localPosition = Vector3(0.f)) {
  GameObject& go = parent.scene().CreateGameObject(name, &parent.transform());
  go.transform().SetLocalPosition(localPosition);
  return go;
}

// The lookup happens when a builder runs, so the named template has to be registered by then.
const Template* Find(const char* name) { return TemplateLibrary::Find(name); }

// The flat slab of a tile, under a model object the sway offsets.
// One mesh for every tile, so the tiles and their copies share an instanced draw.
const std::shared_ptr<Platform::Mesh>& TileMesh(const DasherAssets& a) {
  // The cached mesh stays until the tile's size or height differs from what it was built for. By
  // default the slab is 1.2 by 0.184 by 1.2: taking 0.92 of the 0.2 tile height leaves a gap of
  // 0.016 between slabs stacked at the full height.
  static std::shared_ptr<Platform::Mesh> mesh;
  static Vector3 size{0.f};
  const Vector3 wanted(a.tileSize, a.tileHeight * 0.92f, a.tileSize);
  if (!mesh || size != wanted) {
    mesh = Platform::Mesh::CreateBox(wanted);
    size = wanted;
  }
  return mesh;
}

Platform::MeshRenderer& TileSlab(GameObject& model, const DasherAssets& a) {
  auto& r = model.AddComponent<Platform::MeshRenderer>();
  r.SetMesh(TileMesh(a));
  r.SetSharedMaterial(Mats().tile);
  model.transform().SetLocalPosition(Vector3(0.f));
  return r;
}

// The real leader and its copy both get their crown here, at the same height and scale, so the two
// match. It starts hidden, and callers store its address in their _crown field.
GameObject& Crown(GameObject& figure) {
  GameObject& crown = Child(figure, "Crown", Vector3(0.f, 1.02f, 0.f));
  auto& r = crown.AddComponent<Platform::MeshRenderer>();
  r.SetMesh(Platform::Mesh::Primitive(Platform::PrimitiveType::Crown));
  r.SetSharedMaterial(Mats().crown);
  crown.transform().SetLocalScale(Vector3(0.34f, 0.22f, 0.34f));
  crown.SetActive(false);
  return crown;
}

// A flat fan on the ground: the gun's range and cone, fading towards the
// owner so the rim reads as the reach, with an opaque outline along the rim
// and both sides: whole for the player's fan, in dashes for the rival's.
std::shared_ptr<Platform::Mesh> MakeGunFOVMesh(const DasherAssets& a, bool dashed) {
  auto mesh = std::make_shared<Platform::Mesh>();
  // Rings close enough that the bent world does not sink the fan into the ground.
  constexpr int kSegments = 24, kRings = 6;
  // Half the cone in radians: 140 degrees gives 70 to either side, about 1.22. Angles are measured
  // from local +Z, with positive ones towards +X, so the fan opens along +Z.
  const float half = a.shootingAngle * 0.5f * Platform::Mathf::Deg2Rad;
  const float range = a.shootingRange;
  // Maps 0..kSegments onto -half..+half. With 24 segments, i = 0 is -70 degrees, 12 is straight
  // ahead and 24 is +70, in steps of about 5.8 degrees.
  const auto along = [half](int i) { return -half + 2.f * half * static_cast<float>(i) / kSegments; };
  const auto at = [](float angle, float r) {
    return Vector3(Platform::Mathf::Sin(angle), 0.f, Platform::Mathf::Cos(angle)) * r;
  };
  const std::uint32_t centre = mesh->AddVertex(Vector3(0.f), Platform::Vec3::up, Platform::Color(1.f, 1.f, 1.f, 0.2f));
  for (int ring = 1; ring <= kRings; ++ring) {
    const float f = static_cast<float>(ring) / static_cast<float>(kRings);
    // The cube keeps the inner rings faint and saves the rise for the rim: alpha is about 0.15 at
    // ring 1, 0.22 at ring 3 and 0.70 at ring 6.
    const Platform::Color shade(1.f, 1.f, 1.f, 0.15f + 0.55f * f * f);
    // The bound is inclusive because 24 segments need 25 vertices; the row length in the index
    // formula below relies on it.
    for (int i = 0; i <= kSegments; ++i) mesh->AddVertex(at(along(i), range * f), Platform::Vec3::up, shade);
  }
  // Vertex 0 is the centre and each ring adds kSegments + 1 vertices, so ring 2 starts at 1 + 25 =
  // 26. This holds as long as the centre and the rings are added first and in this order; the
  // outline's vertices come after them.
  const auto row = [](int ring, int i) { return static_cast<std::uint32_t>(1 + (ring - 1) * (kSegments + 1) + i); };
  // The innermost ring closes on the single centre vertex with one triangle per segment. From ring
  // 2 on, a segment is a four-cornered cell and takes two.
  for (int i = 0; i < kSegments; ++i) mesh->AddTriangle(centre, row(1, i + 1), row(1, i));
  for (int ring = 2; ring <= kRings; ++ring)
    for (int i = 0; i < kSegments; ++i) {
      mesh->AddTriangle(row(ring - 1, i), row(ring - 1, i + 1), row(ring, i + 1));
      mesh->AddTriangle(row(ring - 1, i), row(ring, i + 1), row(ring, i));
    }
  // The outline, a little above the fan: quads of full alpha.
  const Platform::Color line(1.f, 1.f, 1.f, 1.f);
  // Without the lift the outline would lie in the plane of the fan and the two could fight for
  // depth.
  const Vector3 lift(0.f, 0.01f, 0.f);
  const float width = 0.16f;
  // Adds four vertices per quad instead of reusing the fan's, because the outline needs full alpha
  // and its own height where the fan is shaded.
  const auto quad = [&](const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3) {
    const std::uint32_t v0 = mesh->AddVertex(p0 + lift, Platform::Vec3::up, line);
    const std::uint32_t v1 = mesh->AddVertex(p1 + lift, Platform::Vec3::up, line);
    const std::uint32_t v2 = mesh->AddVertex(p2 + lift, Platform::Vec3::up, line);
    const std::uint32_t v3 = mesh->AddVertex(p3 + lift, Platform::Vec3::up, line);
    mesh->AddTriangle(v0, v1, v2);
    mesh->AddTriangle(v0, v2, v3);
  };
  constexpr int kSideDashes = 6;
  for (int i = 0; i < kSegments; ++i) {
    // Skipping the odd segments leaves 12 of the 24 rim pieces. The rim strip lies inside the
    // range, from 9.84 to 10 by default, so the outer edge of the outline marks the reach itself.
    if (dashed && i % 2 == 1) continue;
    quad(at(along(i), range - width), at(along(i + 1), range - width), at(along(i + 1), range), at(along(i), range));
  }
  for (float side : {-1.f, 1.f}) {
    const float angle = side * half;
    // At right angles to the side's direction and half the line width long. The side strips are
    // therefore centred on the cone's edge and stick out 0.08 beyond it, unlike the rim strip,
    // which stays within the range.
    const Vector3 across = Vector3(Platform::Mathf::Cos(angle), 0.f, -Platform::Mathf::Sin(angle)) * (width * 0.5f);
    for (int d = 0; d < kSideDashes; ++d) {
      if (dashed && d % 2 == 1) continue;
      // With a range of 10 a piece is about 1.67 long. The dashed look keeps d = 0, 2 and 4, so it
      // begins at the owner and leaves the last stretch before the rim open.
      const Vector3 from = at(angle, range * d / kSideDashes), to = at(angle, range * (d + 1) / kSideDashes);
      quad(from - across, to - across, to + across, from + across);
    }
  }
  // Comes after the last vertex, since the bounds have to take in the outline as well as the fan.
  mesh->MarkModified();
  mesh->RecalculateBounds();
  return mesh;
}

// One mesh per look, range and angle.
const std::shared_ptr<Platform::Mesh>& GunFOVMesh(const DasherAssets& a, bool players) {
  static std::shared_ptr<Platform::Mesh> meshes[2];
  // Slot 1 is the player's whole outline, slot 0 the rival's dashed one. Each slot remembers the
  // range and angle it was built with, so the two looks do not replace one another, and a change
  // of either number rebuilds a slot when it is next asked for.
  static std::pair<float, float> built[2]{{-1.f, -1.f}, {-1.f, -1.f}};
  const std::pair<float, float> wanted{a.shootingRange, a.shootingAngle};
  auto& mesh = meshes[players ? 1 : 0];
  if (!mesh || built[players ? 1 : 0] != wanted) {
    mesh = MakeGunFOVMesh(a, !players);
    built[players ? 1 : 0] = wanted;
  }
  return mesh;
}

// The fan sits 0.06 above the root so that it does not share a plane with ground at the root's
// height. It starts hidden; the caller keeps the pointer for whoever shows it.
GameObject& GunIndicator(GameObject& root, bool players) {
  const DasherAssets& a = CurrentAssets();
  GameObject& fov = Child(root, players ? "PlayerGunFOV" : "GunFOV", Vector3(0.f, 0.06f, 0.f));
  auto& r = fov.AddComponent<Platform::MeshRenderer>();
  r.SetMesh(GunFOVMesh(a, players));
  r.SetSharedMaterial(players ? Mats().playerIndicator : Mats().indicator);
  fov.SetActive(false);
  return fov;
}

const std::shared_ptr<Platform::Mesh>& BulletMesh(const DasherAssets& a) {
  static std::shared_ptr<Platform::Mesh> mesh;
  static float radius = -1.f;
  // Keyed by the drawn radius and not the collider's, so changing bulletRadius alone leaves the
  // mesh as it is.
  if (!mesh || radius != a.bulletLookRadius) {
    mesh = Platform::Mesh::CreateSphere(a.bulletLookRadius, 12, 8);
    radius = a.bulletLookRadius;
  }
  return mesh;
}

// Used for the real bullet and its copy, so the two look alike. The shadow follows the drawn size:
// 0.22 * 1.6 = 0.352 by default.
Platform::MeshRenderer& BulletBall(GameObject& root, const DasherAssets& a) {
  auto& r = root.AddComponent<Platform::MeshRenderer>();
  r.SetMesh(BulletMesh(a));
  r.SetSharedMaterial(Mats().bullet);
  r.SetBlobShadow(a.bulletLookRadius * 1.6f, 0.6f);
  return r;
}

// The copy gets looks alone: unlike BuildBullet, this adds no collider and no rigidbody.
void BuildBulletFake(GameObject& root) {
  root.AddComponent<ClosedSpace::FakeObject>();
  BulletBall(root, CurrentAssets());
}

// The shot: a kinematic trigger ball on the bullets' layer, with its copies
// across the edges and a teleporter target so the edges move it.
void BuildBullet(GameObject& root) {
  const DasherAssets& a = CurrentAssets();
  root.SetLayer(Layers::Bullet);
  auto& body = root.AddComponent<Platform::Rigidbody>();
  // Being kinematic, the body is not pushed by forces or collisions, so its motion has to come
  // from code.
  body.SetIsKinematic(true);
  body.SetFreezeRotation(true);
  auto& ball = root.AddComponent<Platform::SphereCollider>();
  ball.SetRadius(a.bulletRadius);
  ball.SetIsTrigger(true);
  auto& real = root.AddComponent<ClosedSpace::RealBullet>();
  real._fakeTemplate = Find(Names::BulletFake);
  real._root = &root.transform();
  real._bodyCollider = &ball;
  auto& teleporterTarget = root.AddComponent<ClosedSpace::TeleporterTarget>();
  // Names the root as what gets moved, so a jump across the edge takes the collider, the ball and
  // the landing marker along together.
  teleporterTarget._rootParent = &root.transform();
  auto& bullet = root.AddComponent<Battle::Bullet>();
  bullet._damage = a.bulletDamage;
  // Register in this code does not add this template. It has to be in the library before a bullet
  // is built, or the lookup cannot find it.
  bullet._destroyEffect = TemplateLibrary::Find(EffectNames::BulletHitPuff);
  bullet._transform = &root.transform();
  bullet._realBullet = &real;
  bullet._rigidbody = &body;
  bullet._teleporterTarget = &teleporterTarget;
  // A flat ring-like disc where the throw comes down.
  GameObject& marker = Child(root, "LandingMarker");
  auto& mark = marker.AddComponent<Platform::MeshRenderer>();
  // The disc is made once at unit size and the marker's scale sizes it, 0.22 * 2.2 = 0.484 in X
  // and Z by default, so a new look radius needs no new mesh. Y stays at 1 to keep the thickness.
  static const std::shared_ptr<Platform::Mesh> disc = Platform::Mesh::CreateCylinder(1.f, 0.02f, 24);
  mark.SetMesh(disc);
  mark.SetSharedMaterial(Mats().marker);
  marker.transform().SetLocalScale(Vector3(a.bulletLookRadius * 2.2f, 1.f, a.bulletLookRadius * 2.2f));
  marker.SetActive(false);
  bullet._landingMarker = &marker;
  BulletBall(root, a);
}

// The gun faces the way its dasher runs; its bullet waits in the figure's
// raised hand, so it rises with the tower.
void AddGun(GameObject& root, Dashers::Dasher& dasher, Dashers::Tower::Leader& leader, GameObject& leaderGo) {
  const DasherAssets& a = CurrentAssets();
  GameObject& gunGo = Child(root, "Gun");
  GameObject& firePoint = Child(leaderGo, "FirePoint", Vector3(0.f, 1.1f, 0.15f));
  auto& gun = gunGo.AddComponent<Battle::Gun>();
  gun._shootCost = a.shootCost;
  gun._shootDelay = a.shootDelay;
  // Range and angle are the same two numbers the fan mesh is built from, so the indicator and the
  // gun agree as long as both are built from the same assets.
  gun._shootingRange = a.shootingRange;
  gun._shootingAngle = a.shootingAngle;
  gun._bulletFlyingTime = a.bulletFlyingTime;
  gun._owner = &dasher;
  gun._ownerLeader = &leader;
  gun._firePoint = &firePoint.transform();
  gun._bulletTemplate = Find(Names::Bullet);
  gun._transform = &gunGo.transform();
}

// One mover sits on the tile's root and the other on the model child. Two movements can then run
// at the same time and add up through the hierarchy, where on a single transform they would
// overwrite each other.
void BuildTile(GameObject& root) {
  const DasherAssets& a = CurrentAssets();
  auto& tile = root.AddComponent<Dashers::Tower::Tile>();
  auto& mover = root.AddComponent<Dashers::Tower::TileLocalMover>();
  GameObject& model = Child(root, "Model");
  auto& modelMover = model.AddComponent<Dashers::Tower::TileLocalMover>();
  tile._renderer = &TileSlab(model, a);
  tile._transform = &root.transform();
  tile._localMover = &mover;
  tile._modelLocalMover = &modelMover;
}

// The figure learns its throw trigger when built, so the first shot of a
// duel does not grow its parameter list.
void KnowThrow(Platform::Animator& animator) { animator.ResetTrigger("Throw"); }

void BuildLeaderFake(GameObject& root) {
  auto& fake = root.AddComponent<ClosedSpace::FakeLeader>();
  Platform::FigureParts parts = Platform::Figure::Build(root, Mats().figure);
  KnowThrow(*parts.animator);
  fake._animator = parts.animator;
  fake._renderer = parts.renderer;
  fake._model = parts.model;
  fake._crown = &Crown(root);
}

void BuildDasherFake(GameObject& root) {
  const DasherAssets& a = CurrentAssets();
  auto& fake = root.AddComponent<ClosedSpace::FakeDasher>();
  // A copy is eaten through its own collider on the consumable copies' layer.
  GameObject& body = Child(root, "Body");
  body.SetLayer(Layers::DasherFake);
  auto& capsule = body.AddComponent<Platform::CapsuleCollider>();
  // The same numbers as the real body's capsule, so a copy can be touched at the same distance. A
  // height of twice the radius leaves no straight part: it is a ball of radius 0.6 resting on the
  // ground, from y 0 to 1.2. As a trigger it overlaps others without blocking them.
  capsule.SetRadius(a.bodyRadius);
  capsule.SetHeight(2.f * a.bodyRadius);
  capsule.SetCenter(Vector3(0.f, a.bodyRadius, 0.f));
  capsule.SetIsTrigger(true);
  // The same offset as the real dasher's pivot, so the copy's trail starts at the matching place.
  // Keep the two in step.
  GameObject& pivot = Child(root, "TrailPivot", Vector3(0.f, 0.05f, -0.5f));
  fake._trailTemplate = Find(Names::TowerTrail);
  fake._trailPivot = &pivot.transform();
  // The copy carries both fans because one template serves the player's and the bots' dashers
  // alike. A real dasher knows its kind when built and gets just its own.
  fake._gunFOVIndicator = &GunIndicator(root, false);
  fake._playerGunFOVIndicator = &GunIndicator(root, true);
}

void BuildTrail(GameObject& root) {
  const DasherAssets& a = CurrentAssets();
  auto& trail = root.AddComponent<Dashers::TowerTrail>();
  auto& renderer = root.AddComponent<Platform::TrailRenderer>();
  renderer.time = a.trailTime;
  renderer.startWidth = a.trailStartWidth;
  renderer.endWidth = a.trailEndWidth;
  // Alpha runs from 0.55 to 0 while the width runs from 0.9 to 0, so the tail thins out and fades
  // instead of ending in a hard edge.
  renderer.startColor = Platform::Color(1.f, 1.f, 1.f, 0.55f);
  renderer.endColor = Platform::Color(1.f, 1.f, 1.f, 0.f);
  renderer.SetSharedMaterial(Mats().trail);
  trail._trailRenderer = &renderer;
  trail._tranform = &root.transform();
}

// Player gets a PlayerDasherControl, Bot gets a brain from BuildBrain, and Brainless gets neither,
// leaving its steering to other code. The rest of the dasher is built alike except for the fan and
// the two flags set from this.
enum class Control { Player, Bot, Brainless };

void BuildDasher(GameObject& root, Control control) {
  const bool player = control == Control::Player;
  const DasherAssets& a = CurrentAssets();
  root.SetLayer(Layers::DasherBody);
  auto& body = root.AddComponent<Platform::Rigidbody>();
  body.SetFreezeRotation(true);
  // Added early because the body and the gun need its address, while its own fields are filled
  // near the end, once the parts they point to exist. References from AddComponent are kept across
  // many later AddComponent calls, so this relies on components not moving in memory.
  auto& dasher = root.AddComponent<Dashers::Dasher>();
  auto& teleporterTarget = root.AddComponent<ClosedSpace::TeleporterTarget>();
  teleporterTarget._rootParent = &root.transform();
  auto& bend = root.AddComponent<Dashers::Tower::TowerBendController>();
  bend._rigidbody = &body;
  bend._magnitudeFadingToBottom = a.magnitudeFadingToBottom;
  bend._tilesMoveTime = a.tilesMoveTime;
  bend._updateDelay = a.updateDelay;
  auto& effects = root.AddComponent<Dashers::EffectsController>();
  effects._transform = &root.transform();
  // The presentation module's victory confetti, when it is registered.
  effects._winEffectTemplate = TemplateLibrary::Find("VictoryConfettiEffect");

  // The solid body: what obstacles stop, zones and teleporters see, and
  // other sensors eat. Its zone tracking lives here, apart from the tower's.
  GameObject& bodyGo = Child(root, "Body");
  bodyGo.SetLayer(Layers::DasherBody);
  auto& capsule = bodyGo.AddComponent<Platform::CapsuleCollider>();
  // Not a trigger, unlike the copy's capsule, so this one really blocks.
  capsule.SetRadius(a.bodyRadius);
  capsule.SetHeight(2.f * a.bodyRadius);
  capsule.SetCenter(Vector3(0.f, a.bodyRadius, 0.f));
  auto& realDasher = bodyGo.AddComponent<ClosedSpace::RealDasher>();
  realDasher._fakeTemplate = Find(Names::DasherFake);
  realDasher._root = &root.transform();
  realDasher._dasher = &dasher;
  realDasher._bodyCollider = &capsule;

  GameObject& sensorGo = Child(root, "Sensor");
  sensorGo.SetLayer(Layers::DasherSensor);
  auto& sensor = sensorGo.AddComponent<Platform::SphereCollider>();
  // Larger than the body, and centred at the same height: a sensor of 0.9 meets another dasher's
  // body of 0.6 once their centres are within 1.5, before the two solid bodies touch at 1.2.
  sensor.SetRadius(a.sensorRadius);
  sensor.SetCenter(Vector3(0.f, a.bodyRadius, 0.f));
  sensor.SetIsTrigger(true);
  auto& trigger = sensorGo.AddComponent<Dashers::DetectionTrigger>();

  GameObject& towerGo = Child(root, "Tower");
  auto& tower = towerGo.AddComponent<Dashers::Tower::TiledTower>();
  auto& bodyCollider = towerGo.AddComponent<Dashers::Tower::BodyCollider>();
  // The component lives on the tower but refers to the capsule on the Body child, so whatever it
  // does acts on the dasher's solid body.
  bodyCollider._collider = &capsule;
  auto& renderGroup = towerGo.AddComponent<Platform::RenderGroup>();

  GameObject& batchGo = Child(towerGo, "Batch");
  batchGo.SetLayer(Layers::Batch);
  auto& batchBox = batchGo.AddComponent<Platform::BoxCollider>();
  // As wide as a tile and one unit high, with the centre raised by half so that the box stands on
  // the tower's base, from y 0 to 1.
  batchBox.SetSize(Vector3(a.tileSize, 1.f, a.tileSize));
  batchBox.SetCenter(Vector3(0.f, 0.5f, 0.f));
  batchBox.SetIsTrigger(true);
  auto& batch = batchGo.AddComponent<ClosedSpace::RealObjectsBatch>();
  batch._teleporterTarget = &teleporterTarget;
  batch._collider = &batchBox;
  batch._transform = &batchGo.transform();

  GameObject& leaderGo = Child(towerGo, "Leader");
  auto& leader = leaderGo.AddComponent<Dashers::Tower::Leader>();
  Platform::FigureParts figure = Platform::Figure::Build(leaderGo, Mats().figure);
  KnowThrow(*figure.animator);
  auto& leaderMover = leaderGo.AddComponent<Dashers::Tower::TileLocalMover>();
  // Both movers sit on the leader object here, so this one has to be pointed at the figure's
  // model. On a tile the second mover is on the model itself and needs no such call.
  auto& modelMover = leaderGo.AddComponent<Dashers::Tower::TileLocalMover>();
  modelMover.SetTarget(figure.model);
  auto& realLeader = leaderGo.AddComponent<ClosedSpace::RealLeader>();
  realLeader._fakeTemplate = Find(Names::LeaderFake);
  realLeader._root = &leaderGo.transform();
  leader._crown = &Crown(leaderGo);
  renderGroup.Add(*figure.renderer);
  // Crown always adds a MeshRenderer, so the lookup is dereferenced without a check. The crown
  // joins the group even though it starts hidden.
  renderGroup.Add(*leader._crown->GetComponent<Platform::Renderer>());
  leader._realLeader = &realLeader;
  leader._localMover = &leaderMover;
  leader._modelLocalMover = &modelMover;
  leader._animator = figure.animator;
  leader._renderer = figure.renderer;
  leader._model = figure.model;

  tower._tilePlaceDuration = a.tilePlaceDuration;
  tower._tilesLimit = a.tilesLimit;
  tower._maxAnimTime = a.maxAnimTime;
  tower._elevation = a.elevation;
  tower._upTime = a.upTime;
  tower._downTime = a.downTime;
  tower._maxTileIncreaseDeltaTime = a.maxTileIncreaseDeltaTime;
  tower._realObjectBatch = &batch;
  tower._leader = &leader;
  tower._tileTemplate = Find(Names::Tile);
  tower._bend = &bend;
  tower._bodyColldder = &bodyCollider;
  tower._transform = &towerGo.transform();
  tower._tileHeight = a.tileHeight;
  tower._renderGroup = &renderGroup;
  // The sway moves a model by at most the change of velocity (a reversal at
  // top speed) times the bend's gain for a full tower.
  const float swayReach = 2.f * a.maxSpeed * bend._magnitudeMultiplierToTiles.Evaluate(float(a.tilesLimit + 1));
  // 0.71 is just over half the diagonal of a unit square, so 0.71 * 1.2 = 0.852 reaches a tile's
  // corner at any turn of the tower. With the sensor's 0.9 that makes 1.752 before the sway and
  // the figure's height are added.
  tower._renderReach = 0.71f * a.tileSize + a.sensorRadius + swayReach + Platform::Figure::kHeight;

  GameObject& pivot = Child(root, "TrailPivot", Vector3(0.f, 0.05f, -0.5f));

  dasher._initialMass = a.initialMass;
  dasher._massLimit = a.massLimit;
  dasher._massRecievedFromOpponents = a.massRecievedFromOpponents;
  dasher._maxSpeed = a.maxSpeed;
  dasher._massToSpeed = StraightSegments(a.massToSpeed);
  dasher._pushAwayFadeSpeed = a.pushAwayFadeSpeed;
  dasher._minDirInterpolationSpeed = a.minDirInterpolationSpeed;
  dasher._maxDirInterpolationSpeed = a.maxDirInterpolationSpeed;
  dasher._maxDasherPursuers = a.maxDasherPursuers;
  dasher._towerMaxCollapseTime = a.towerMaxCollapseTime;
  dasher._rigidbody = &body;
  dasher._transform = &root.transform();
  // The solid body and the sensor; the batch box is not in this list.
  dasher._colliders = {&capsule, &sensor};
  dasher._foodTrigger = &trigger;
  dasher._teleporterTarget = &teleporterTarget;
  dasher._realDasher = &realDasher;
  dasher._tiledTower = &tower;
  dasher._trailTemplate = Find(Names::TowerTrail);
  dasher._trailPivot = &pivot.transform();
  dasher._gunFOVIndicator = &GunIndicator(root, player);
  // Called after the leader exists, because the fire point becomes a child of the leader object.
  AddGun(root, dasher, leader, leaderGo);
  dasher._effects = &effects;
  dasher._controlledByPlayer = player;
  // Simply the opposite of the player flag, so it is true for Brainless as well, which gets no
  // brain here.
  dasher._hasAI = !player;
  if (player) {
    auto& playerControl = root.AddComponent<PlayerControl::PlayerDasherControl>();
    // Starts switched off, so the player's dasher does not respond through this component until
    // other code enables it.
    playerControl.SetEnabled(false);
    dasher._selfPlayer = &playerControl;
  } else if (control == Control::Bot) {
    // Comes last, so the brain is built on a dasher whose fields are already wired.
    BuildBrain(root, dasher);
  }
}

void BuildTapPanel(GameObject& root) {
  root.AddComponent<Platform::Canvas>();
  GameObject& surface = Child(root, "Surface");
  auto& rect = surface.AddComponent<Platform::RectTransform>();
  auto& image = surface.AddComponent<Platform::Image>();
  // Keeps the surface unseen while the image stays in place. Unlike the joystick's images, it is
  // not taken out of raycasts.
  image.SetColor(Platform::Colors::clear);
  // Anchors from corner to corner with a zero size delta stretch the surface over its whole
  // parent, whatever the screen size.
  rect.SetAnchors(Platform::Vector2(0.f), Platform::Vector2(1.f));
  rect.SetSizeDelta(Platform::Vector2(0.f));
  surface.AddComponent<UI::Input::TapPanel>();
}

void BuildJoystick(GameObject& root) {
  const DasherAssets& a = CurrentAssets();
  auto& canvas = root.AddComponent<Platform::Canvas>();
  canvas.SetSortingOrder(10);
  GameObject& area = Child(root, "Area");
  auto& areaRect = area.AddComponent<Platform::RectTransform>();
  areaRect.SetAnchors(Platform::Vector2(0.f), Platform::Vector2(1.f));
  areaRect.SetSizeDelta(Platform::Vector2(0.f));
  GameObject& base = Child(area, "Base");
  auto& baseRect = base.AddComponent<Platform::RectTransform>();
  auto& baseImage = base.AddComponent<Platform::Image>();
  baseImage.SetShape(Platform::Image::Shape::Circle);
  baseImage.SetColor(Platform::Color(1.f, 1.f, 1.f, 0.25f));
  // The base and the handle are pictures only; left as raycast targets they could take touches
  // meant for what lies beneath them.
  baseImage.SetRaycastTarget(false);
  baseRect.SetSizeDelta(Platform::Vector2(a.joystickBaseSize));
  // A child of the base, so moving the base carries the handle along and the handle's offset is
  // measured from the base.
  GameObject& handle = Child(base, "Handle");
  auto& handleRect = handle.AddComponent<Platform::RectTransform>();
  auto& handleImage = handle.AddComponent<Platform::Image>();
  handleImage.SetShape(Platform::Image::Shape::Circle);
  handleImage.SetColor(Platform::Color(1.f, 1.f, 1.f, 0.7f));
  handleImage.SetRaycastTarget(false);
  handleRect.SetSizeDelta(Platform::Vector2(a.joystickHandleSize));
  auto& joystick = root.AddComponent<UI::JoystickInputs::JoystickUI>();
  // By default a handle 100 from the centre of the 260 wide base has its far edge at 160, 30
  // beyond the rim, as it is 120 wide itself.
  joystick._maxRadius = a.joystickMaxRadius;
  joystick._boundToRect = &areaRect;
  joystick._root = &baseRect;
  joystick._rootGO = &base;
  joystick._boundHandleTo = &baseRect;
  joystick._handleRoot = &handleRect;
  joystick._rootCanvas = &canvas;
}

void BuildObstacle(GameObject& root, bool cylinder) {
  const DasherAssets& a = CurrentAssets();
  root.SetLayer(Layers::Obstacle);
  auto& r = root.AddComponent<Platform::MeshRenderer>();
  r.SetSharedMaterial(Mats().obstacle);
  if (cylinder) {
    auto& c = root.AddComponent<Platform::CapsuleCollider>();
    c.SetRadius(1.f);
    // Much taller than the pillar on purpose of shape: around a centre at y 1 the capsule runs
    // from -2 to 4, and its rounded ends take one unit each. Between -1 and 3 the wall is
    // straight, so a dasher's body at y 0 to 1.2 meets no slope that could lift it.
    c.SetHeight(6.f);
    c.SetCenter(Vector3(0.f, 1.f, 0.f));
    // The size is a constant, so one mesh serves every pillar and, unlike the tile and bullet
    // meshes, needs no check for changed numbers. The block below works the same way.
    static const auto pillar = Platform::Mesh::CreateCylinder(1.f, 2.f);
    r.SetMesh(pillar);
  } else {
    auto& b = root.AddComponent<Platform::BoxCollider>();
    b.SetSize(Vector3(2.f, 2.f, 2.f));
    b.SetCenter(Vector3(0.f, 1.f, 0.f));
    static const auto block = Platform::Mesh::CreateBox(Vector3(2.f));
    r.SetMesh(block);
  }
  r.SetBlobShadow(1.2f, 0.5f);
  root.AddComponent<Obstacles::BounceObstacle>()._pushAwayForce = a.obstaclePushAwayForce;
}

}  // namespace

// Returns the live store and not a snapshot, so a reference kept by a caller shows new values
// after the next Register.
const DasherAssets& DasherTemplates::Assets() { return CurrentAssets(); }

void DasherTemplates::Register(const std::string& assetPath) { Register(DasherAssets::Load(assetPath)); }

void DasherTemplates::Register(const DasherAssets& assets) {
  // Has to come before the registrations: builders take no numbers as arguments and would
  // otherwise read the defaults or the previous set.
  CurrentAssets() = assets;
  // Copies and parts first: the real objects' builders look them up.
  TemplateLibrary::Register(Names::LeaderFake, &BuildLeaderFake);
  TemplateLibrary::Register(Names::TowerTrail, &BuildTrail);
  TemplateLibrary::Register(Names::DasherFake, &BuildDasherFake);
  TemplateLibrary::Register(Names::Tile, &BuildTile);
  TemplateLibrary::Register(Names::BulletFake, &BuildBulletFake);
  TemplateLibrary::Register(Names::Bullet, &BuildBullet);
  // The lambdas fix the extra argument, as a builder receives nothing but the root object.
  TemplateLibrary::Register(Names::PlayerDasher, [](GameObject& root) { BuildDasher(root, Control::Player); });
  TemplateLibrary::Register(Names::BotDasher, [](GameObject& root) { BuildDasher(root, Control::Bot); });
  TemplateLibrary::Register(Names::BrainlessDasher, [](GameObject& root) { BuildDasher(root, Control::Brainless); });
  TemplateLibrary::Register(Names::TapPanel, &BuildTapPanel);
  TemplateLibrary::Register(Names::Joystick, &BuildJoystick);
  // The registered arena is always 40 across; another size needs a direct call to BuildArenaWrap.
  TemplateLibrary::Register(Names::ArenaWrap, [](GameObject& root) { BuildArenaWrap(root, 40.f); });
  TemplateLibrary::Register(Names::BounceBox, [](GameObject& root) { BuildObstacle(root, false); });
  TemplateLibrary::Register(Names::BounceCylinder, [](GameObject& root) { BuildObstacle(root, true); });
}

void DasherTemplates::BuildArenaWrap(GameObject& root, float size) {
  const DasherAssets& a = CurrentAssets();
  const float half = size * 0.5f;
  const float margin = a.zoneMargin;
  Platform::Scene& scene = root.scene();

  // Four quadrant zones; each places its copies across its two nearest edges
  // and their corner, by the arena's width.
  for (int q = 0; q < 4; ++q) {
    // Bit 0 of q picks the side in X and bit 1 the side in Z, so q = 0..3 covers the four sign
    // pairs once each.
    float sx = (q & 1) ? -1.f : 1.f;
    float sz = (q & 2) ? -1.f : 1.f;
    GameObject& zoneGo = Child(root, "Zone", Vector3(sx * size * 0.25f, 0.f, sz * size * 0.25f));
    zoneGo.SetLayer(Layers::RealZone);
    auto& box = zoneGo.AddComponent<Platform::BoxCollider>();
    // For a size of 40 and a margin of 3 the box is 26 wide around a centre at 10, from -3 to 23.
    // Neighbouring zones thus overlap by 6 across the middle lines, and each reaches 3 past the
    // outer edges, so a body stays covered while crossing either.
    box.SetSize(Vector3(half + 2.f * margin, a.zoneHeight, half + 2.f * margin));
    box.SetIsTrigger(true);
    auto& zone = zoneGo.AddComponent<ClosedSpace::RealZone>();
    zone._center = &zoneGo.transform();
    // Each shift leads away from the zone's own side by a full arena width. With a size of 40, a
    // body at x = 18 in a +X zone gets a copy at -22, just outside the opposite edge, where it is
    // seen coming before it wraps.
    const Vector3 shifts[3] = {{-sx * size, 0.f, 0.f}, {0.f, 0.f, -sz * size}, {-sx * size, 0.f, -sz * size}};
    for (const Vector3& shift : shifts) {
      GameObject& fakeGo = Child(zoneGo, "FakeZone", shift);
      auto& fakeZone = fakeGo.AddComponent<ClosedSpace::FakeZone>();
      fakeZone._center = &fakeGo.transform();
      zone._fakeZones.push_back(&fakeZone);
    }
  }

  // Teleporters just outside each edge. Each one's exit point sits a margin
  // inside the opposite edge, so the mirrored arrival lands clear of the
  // opposite trigger and is not sent back.
  struct Edge {
    Vector3 axis;
    ClosedSpace::Teleporter::InvertCoordiantes mode;
  };
  // Opposite edges stand next to each other in this list, at 0 and 1 and at 2 and 3; the pairing
  // at the end depends on that order.
  const Edge edges[4] = {{{1.f, 0.f, 0.f}, ClosedSpace::Teleporter::InvertCoordiantes::OnlyX},
                         {{-1.f, 0.f, 0.f}, ClosedSpace::Teleporter::InvertCoordiantes::OnlyX},
                         {{0.f, 0.f, 1.f}, ClosedSpace::Teleporter::InvertCoordiantes::OnlyZ},
                         {{0.f, 0.f, -1.f}, ClosedSpace::Teleporter::InvertCoordiantes::OnlyZ}};
  ClosedSpace::Teleporter* teleporters[4] = {};
  Transform* exits[4] = {};
  for (int i = 0; i < 4; ++i) {
    const Edge& e = edges[i];
    GameObject& go = Child(root, "Teleporter", e.axis * half);
    go.SetLayer(Layers::Teleporter);
    auto& box = go.AddComponent<Platform::BoxCollider>();
    const float depth = a.teleporterDepth;
    // Longer than the edge by the margin at both ends, 46 for a size of 40, so neighbouring
    // teleporters overlap outside the corners and leave no gap there.
    const float span = size + 2.f * margin;
    box.SetSize(e.axis.x != 0.f ? Vector3(depth, a.zoneHeight, span) : Vector3(span, a.zoneHeight, depth));
    // Pushes the box outwards by half its depth so that its inner face lies on the edge itself:
    // from 20 to 22 on the +X side by default.
    box.SetCenter(e.axis * (depth * 0.5f));
    box.SetIsTrigger(true);
    auto& teleporter = go.AddComponent<ClosedSpace::Teleporter>();
    teleporter._invertPosition = e.mode;
    teleporter._transform = &go.transform();
    teleporters[i] = &teleporter;
    // Local to its own teleporter and pointing inwards, so the +X one has its exit at 19.5.
    exits[i] = &Child(go, "Exit", -e.axis * a.teleportExitMargin).transform();
  }
  // Flipping the lowest bit pairs 0 with 1 and 2 with 3, so the +X teleporter leads to the exit at
  // -19.5. This needs a second loop because an exit may belong to a teleporter that the first loop
  // has not made yet.
  for (int i = 0; i < 4; ++i) teleporters[i]->_oppositeTeleporter = exits[i ^ 1];
  (void)scene;
}

void RegisterDasherTemplates(const std::string& assetPath) { DasherTemplates::Register(assetPath); }

}  // namespace Content
