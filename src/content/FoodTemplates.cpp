/*
 * Registers each food kind as a pair of recipes, the food itself and a copy of its look. Kinds
 * lists the data; BuildFood and BuildFake turn it into components, both through Model, so a food
 * and its copy are drawn alike. Components of one food find each other by raw pointers set here,
 * which hold because they all sit on the same root or its Model child. Only the walking kind gets
 * an animator, path seeking and subscriptions that start and stop it.
 */
#include "content/FoodTemplates.h"

#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>
#include <vector>

#include "closed_space/FakeObject.h"
#include "closed_space/Layers.h"
#include "closed_space/RealObject.h"
#include "closed_space/TeleporterTarget.h"
#include "food/Food.h"
#include "food/Walker.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/core/Transform.h"
#include "platform/nav/Seeker.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "presentation/ScaleAdjuster.h"
#include "presentation/ShaderAnimData.h"
#include "presentation/ShaderAnimator.h"

namespace Content {

namespace {

using Platform::Color;
using Platform::GameObject;
using Platform::Mesh;
using Platform::MeshRenderer;
using Platform::PrimitiveType;
using Platform::Vector3;

// One primitive of a model, placed in the model's own space. The euler angles are in degrees, and
// a part that gives no colour is white.
struct Part {
  PrimitiveType mesh;
  Vector3 position;
  Vector3 scale;
  Vector3 euler{0.f};
  Color color{1.f};
};

struct Look {
  std::shared_ptr<Platform::Material> material;
  std::vector<Part> parts;
  float shadow = 0.4f;
};

// Read from the last line up, a point is scaled, turned about z, then x, then y, and moved last.
// Scaling first keeps the stretch along the part's own axes; done after the turns, it would skew a
// tilted box.
glm::mat4 PartMatrix(const Part& p) {
  glm::mat4 m = glm::translate(glm::mat4(1.f), p.position);
  m = glm::rotate(m, glm::radians(p.euler.y), {0.f, 1.f, 0.f});
  m = glm::rotate(m, glm::radians(p.euler.x), {1.f, 0.f, 0.f});
  m = glm::rotate(m, glm::radians(p.euler.z), {0.f, 0.f, 1.f});
  return glm::scale(m, p.scale);
}

// The look lives on a "Model" child, so the scale animation of the root
// never fights the model's own proportions.
MeshRenderer& Model(GameObject& root, const Look& look) {
  GameObject& model = root.scene().CreateGameObject("Model", &root.transform());
  auto& r = model.AddComponent<MeshRenderer>();
  r.SetSharedMaterial(look.material);
  for (const Part& p : look.parts) r.AddPart(model.transform(), Mesh::Primitive(p.mesh), PartMatrix(p), p.color, true);
  r.SetBlobShadow(look.shadow, 0.5f);
  return r;
}

// Walking states of the creature's shader clips: idle, walk, run.
const std::vector<Presentation::ShaderAnimator::AnimState>& WalkerStates() {
  // The states keep pointers to these clips, so the clips are static too and every animator can
  // share the one list for the life of the process.
  static const Presentation::ShaderAnimData idle("Idle", 0, 1.2f), walk("Walk", 1, 0.8f), run("Run", 2, 0.5f);
  static const std::vector<Presentation::ShaderAnimator::AnimState> states = {{&idle}, {&walk}, {&run}};
  return states;
}

// The component sits on the root but is given the transform of the Model child. Its motion
// therefore stays apart from the root's scale, which ScaleAdjuster handles.
Presentation::ShaderAnimator& Animator(GameObject& root, MeshRenderer& renderer) {
  auto& anim = root.AddComponent<Presentation::ShaderAnimator>();
  anim.SetStates(WalkerStates());
  anim.SetRenderer(&renderer);
  anim.SetTransform(&renderer.transform());
  return anim;
}

// Copied whole into both recipes of a kind. The copies share one material through the pointer in
// the look.
struct FoodKind {
  const char* name;
  int mass;
  float radius;  // of the eating trigger
  Look look;
  bool walks;
};

// A copy gets the look but no Food, collider or body, so it can't be eaten by itself. A walking
// kind also needs an animator here, as the copy has its own renderer to animate.
void BuildFake(GameObject& root, const FoodKind& kind) {
  auto& fake = root.AddComponent<ClosedSpace::FakeObject>();
  MeshRenderer& r = Model(root, kind.look);
  if (kind.walks) fake._shaderAnimator = &Animator(root, r);
}

// fakeTemplate is kept as a raw pointer in the RealObject, so the template must outlive each food
// built from it.
void BuildFood(GameObject& root, const FoodKind& kind, const Platform::Template* fakeTemplate) {
  root.SetLayer(ClosedSpace::Layers::Food);
  auto& food = root.AddComponent<Foods::Food>();
  food._mass = kind.mass;
  food._transform = &root.transform();
  food._sceneObject = &root;

  auto& real = root.AddComponent<ClosedSpace::RealObject>();
  real._fakeTemplate = fakeTemplate;
  real._root = &root.transform();
  food._realObject = &real;

  auto& scale = root.AddComponent<Presentation::ScaleAdjuster>();
  scale.SetTransform(&root.transform());
  // Read once while building: a later change of the food's duration doesn't reach the adjuster.
  scale.SetDefaultTime(food._collapsedAnimDuration);
  food._scaleAdjuster = &scale;

  // What the dashers' sensors and the zones see.
  auto& trigger = root.AddComponent<Platform::SphereCollider>();
  trigger.SetRadius(kind.radius);
  // Raising the centre by the radius rests the sphere on the ground. For the walker, radius 0.7
  // gives a trigger from height 0 to 1.4.
  trigger.SetCenter({0.f, kind.radius, 0.f});
  trigger.SetIsTrigger(true);
  auto& body = root.AddComponent<Platform::Rigidbody>();
  body.SetFreezeRotation(true);

  MeshRenderer& renderer = Model(root, kind.look);
  if (!kind.walks) {
    body.SetIsKinematic(true);  // lies still; the body only lets the zones report it
    return;
  }
  auto& target = root.AddComponent<ClosedSpace::TeleporterTarget>();
  target._rootParent = &root.transform();
  auto& seeker = root.AddComponent<Platform::Seeker>();
  auto& walker = root.AddComponent<Foods::Walker>();
  walker._speed = 3.5f;
  walker._seeker = &seeker;
  walker._realObject = &real;
  walker._animator = &Animator(root, renderer);
  walker._rigidbody = &body;
  walker._transform = &root.transform();
  walker._teleporterTarget = &target;
  // The walker's body collider is the same sphere that serves as the eating trigger, so a change
  // of its radius affects both uses.
  walker._bodyCollider = &trigger;
  // It walks while it is on the level.
  root.TieSubscription(food.OnCommission.Subscribe([&walker] { walker.StartWander(); }));
  // Both handlers hold the walker by reference, so they must not outlive this root; that is why
  // the subscriptions are tied to it.
  root.TieSubscription(food.OnDecommission.Subscribe([&walker] { walker.StopWander(); }));
}

std::vector<FoodKind> Kinds() {
  // One material serves the three kinds, because colours belong to the parts and not to the
  // material.
  auto lit = Platform::Material::Create(Platform::ShaderKind::Lit);
  std::vector<FoodKind> kinds;
  // A small cube with a lighter top, tipped on one corner like a dropped die.
  kinds.push_back(
      {FoodNames::Cube,
       1,
       0.5f,
       {lit,
        {{PrimitiveType::Box, {0.f, 0.3f, 0.f}, Vector3(0.45f), {12.f, 30.f, 10.f}, {1.f, 0.78f, 0.18f, 1.f}},
         {PrimitiveType::Box, {0.f, 0.3f, 0.f}, {0.47f, 0.2f, 0.47f}, {12.f, 30.f, 10.f}, {1.f, 0.92f, 0.55f, 1.f}}},
        0.35f},
       false});
  // A gem: a box stood on its point, over a small glow disc.
  kinds.push_back(
      {FoodNames::Gem,
       2,
       0.6f,
       {lit,
        {{PrimitiveType::Box, {0.f, 0.65f, 0.f}, {0.5f, 0.5f, 0.5f}, {45.f, 45.f, 35.26f}, {0.25f, 0.85f, 1.f, 1.f}},
         {PrimitiveType::Box, {0.f, 0.65f, 0.f}, {0.3f, 0.62f, 0.3f}, {45.f, 45.f, 35.26f}, {0.75f, 0.97f, 1.f, 1.f}},
         {PrimitiveType::Cylinder, {0.f, 0.02f, 0.f}, {0.7f, 0.02f, 0.7f}, Vector3(0.f), {0.55f, 0.9f, 1.f, 1.f}}},
        0.4f},
       false});
  // A round little creature with eyes, ears and feet.
  const Color fur{0.96f, 0.45f, 0.62f, 1.f}, dark{0.2f, 0.12f, 0.16f, 1.f}, white{1.f, 1.f, 1.f, 1.f};
  // The face looks along +z: the pupils at 0.47 sit 0.09 in front of the whites at 0.38. Moving
  // the whites forward without the pupils would hide them.
  kinds.push_back({FoodNames::Walker,
                   3,
                   0.7f,
                   {lit,
                    {{PrimitiveType::Sphere, {0.f, 0.55f, 0.f}, {0.9f, 0.8f, 0.95f}, Vector3(0.f), fur},
                     {PrimitiveType::Sphere, {-0.2f, 0.72f, 0.38f}, Vector3(0.22f), Vector3(0.f), white},
                     {PrimitiveType::Sphere, {0.2f, 0.72f, 0.38f}, Vector3(0.22f), Vector3(0.f), white},
                     {PrimitiveType::Sphere, {-0.2f, 0.72f, 0.47f}, Vector3(0.1f), Vector3(0.f), dark},
                     {PrimitiveType::Sphere, {0.2f, 0.72f, 0.47f}, Vector3(0.1f), Vector3(0.f), dark},
                     {PrimitiveType::Capsule, {-0.28f, 1.02f, 0.f}, {0.16f, 0.2f, 0.16f}, {0.f, 0.f, 20.f}, fur},
                     {PrimitiveType::Capsule, {0.28f, 1.02f, 0.f}, {0.16f, 0.2f, 0.16f}, {0.f, 0.f, -20.f}, fur},
                     {PrimitiveType::Sphere, {-0.25f, 0.1f, 0.1f}, {0.25f, 0.16f, 0.35f}, Vector3(0.f), dark},
                     {PrimitiveType::Sphere, {0.25f, 0.1f, 0.1f}, {0.25f, 0.16f, 0.35f}, Vector3(0.f), dark}},
                    0.5f},
                   true});
  return kinds;
}

}  // namespace

void RegisterFoodTemplates() {
  for (const FoodKind& kind : Kinds()) {
    // The copy's recipe comes first because the food's recipe captures its address. This relies on
    // the library keeping a template in place while more are added.
    const Platform::Template& fake = Platform::TemplateLibrary::Register(
        std::string(kind.name) + "/Fake", [kind](GameObject& root) { BuildFake(root, kind); });
    Platform::TemplateLibrary::Register(kind.name,
                                        [kind, fake = &fake](GameObject& root) { BuildFood(root, kind, fake); });
  }
}

}  // namespace Content
