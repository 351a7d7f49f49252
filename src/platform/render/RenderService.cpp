#include "platform/render/RenderService.h"

#include "platform/app/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Animator.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderGroup.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/WorldBend.h"

namespace Platform {
namespace {
RenderService* g_instance = nullptr;

// BendBounds with the bend read once for a whole loop of boxes.
inline Bounds Bend(const Bounds& b, const WorldBendParams& bend) {
  if (bend.strength == 0.f) return b;
  // The centre drops by the bend; across the box the drop varies by up to
  // s * (2 |d| r + r^2) for ground distance d and horizontal radius r.
  Bounds out = b;
  const float dx = b.center.x - bend.pivot.x, dz = b.center.z - bend.pivot.z;
  const float d2 = dx * dx + dz * dz;
  const float r2 = b.extents.x * b.extents.x + b.extents.z * b.extents.z;
  out.center.y -= bend.strength * d2;
  out.extents.y += std::fabs(bend.strength) * (2.f * std::sqrt(d2 * r2) + r2);
  return out;
}
}  // namespace

RenderService::RenderService(std::unique_ptr<RenderBackend> backend)
    : _backend(backend ? std::move(backend) : std::make_unique<NullRenderBackend>()), _previous(g_instance) {
  g_instance = this;
  _shadowMaterial = Material::Create(ShaderKind::Shadow, RenderSettings::shadowColor());
  _shadowMaterial->SetName("BlobShadow");
  _shadowMesh = Mesh::Primitive(PrimitiveType::Quad);
  _cameras.reserve(4);
}

RenderService::~RenderService() {
  if (g_instance == this) g_instance = _previous;
}

RenderService* RenderService::Instance() { return g_instance; }

Bounds RenderService::BendBounds(const Bounds& b) { return Bend(b, WorldBend::Current()); }

void RenderService::Render() {
  const float dt = Time::deltaTime();
  Animator::UpdateAll(dt);
  const auto& all = Renderer::All();
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i] && all[i]->_simulated) all[i]->Simulate(dt);
  Cull();
  if (!_backend->headless()) Draw();
}

void RenderService::Cull() {
  const auto& cams = Camera::allCameras();
  const Camera* mainCam = Camera::main();
  int mainIndex = -1;
  _cameras.clear();
  for (std::size_t c = 0; c < cams.size(); ++c) {
    if (cams[c] == mainCam) mainIndex = static_cast<int>(c);
    const Camera::Frustum f = cams[c]->CalculateFrustum();
    CullCamera& cc = _cameras.emplace_back();
    for (int i = 0; i < 6; ++i) {
      cc.planes[i] = f.planes[i];
      cc.absNormals[i] = glm::abs(Vector3(f.planes[i]));
    }
    cc.mask = cams[c]->cullingMask();
  }
  _visibleCount = 0;
  _groupedDraws = 0;
  CullGroups(mainIndex);
  const auto& all = Renderer::All();
  std::vector<Renderer::CullEntry>& entries = Renderer::CullEntries();
  const std::size_t n = all.size();
  // Boxes made again only where the transform moved (its change flag) or the
  // bounds follow more than the transform; the flags are cleared after, as
  // two renderers may share one.
  std::uint8_t* changed = Transform::changeFlags();
  for (std::size_t i = 0; i < n; ++i) {
    Renderer::CullEntry& e = entries[i];
    if (!e.stale && e.slot != Transform::kNoSlot && !(changed[e.slot] & Transform::kCullWatcher)) continue;
    Renderer& r = *all[i];
    if (e.stale) {
      e.slot = r._boundsFollowTransform ? r.transform().changeSlot() : Transform::kNoSlot;
      changed = Transform::changeFlags();  // a new slot may have moved the array
    }
    e.bounds = r.worldBounds();
    e.layerBit = 1u << static_cast<unsigned>(r.gameObject().layer() & 31);
    e.stale = false;
  }
  for (std::size_t i = 0; i < n; ++i)
    if (entries[i].slot != Transform::kNoSlot)
      changed[entries[i].slot] &= static_cast<std::uint8_t>(~Transform::kCullWatcher);
  // Locals, so the entries' stores do not make the loop read them again.
  const WorldBendParams bend = WorldBend::Current();
  const CullCamera* cameras = _cameras.data();
  const std::size_t cameraCount = _cameras.size();
  int visibleCount = 0;
  for (std::size_t i = 0; i < n; ++i) {
    Renderer::CullEntry& e = entries[i];
    bool visible = false, seen = false;
    if (cameraCount > 0) {
      const Bounds b = Bend(e.bounds, bend);
      for (std::size_t c = 0; c < cameraCount; ++c) {
        if (!(cameras[c].mask & e.layerBit) || !cameras[c].Intersects(b)) continue;
        visible = true;
        if (static_cast<int>(c) == mainIndex) seen = true;
      }
    }
    e.seenByMainCamera = seen;
    if (visible != e.visible) all[i]->SetVisible(visible);
    visibleCount += visible ? 1 : 0;
  }
  _visibleCount += visibleCount;
}

bool RenderService::CullCamera::Intersects(const Bounds& b) const {
  for (int i = 0; i < 6; ++i) {
    const Vector3& a = absNormals[i];
    const float r = a.x * b.extents.x + a.y * b.extents.y + a.z * b.extents.z;
    if (glm::dot(Vector3(planes[i]), b.center) + planes[i].w < -r) return false;
  }
  return true;
}

void RenderService::CullGroups(int mainIndex) {
  for (RenderGroup* g : RenderGroup::All()) {
    g->_visiblePlaces = g->_mainCameraPlaces = 0;
    if (_cameras.empty()) continue;
    const std::uint32_t layerBit = 1u << static_cast<unsigned>(g->gameObject().layer() & 31);
    const Bounds own = TransformBounds(g->_localBounds, g->transform().localToWorldMatrix());
    for (int place = 0; place <= g->_copyCount; ++place) {
      Bounds b = own;
      if (place > 0) b.center += g->_copyOffsets[static_cast<std::size_t>(place - 1)];
      b = Bend(b, WorldBend::Current());
      const std::uint32_t bit = 1u << static_cast<unsigned>(place);
      for (std::size_t c = 0; c < _cameras.size(); ++c) {
        if (!(_cameras[c].mask & layerBit) || !_cameras[c].Intersects(b)) continue;
        g->_visiblePlaces |= bit;
        if (static_cast<int>(c) == mainIndex) g->_mainCameraPlaces |= bit;
      }
      if (g->_visiblePlaces & bit) {
        const int drawn = static_cast<int>(g->_members.size());
        _visibleCount += drawn;
        _groupedDraws += static_cast<std::size_t>(drawn);
      }
    }
    for (const Renderer* r : g->_copyRenderers)
      if (g->IsPlaceVisible(r->_groupPlace)) ++_visibleCount;
  }
}

void RenderService::CollectGroups(const RenderContext& ctx) {
  for (const RenderGroup* g : RenderGroup::All()) {
    if (!g->_mainCameraPlaces) continue;
    for (int place = 0; place <= g->_copyCount; ++place) {
      if (!((g->_mainCameraPlaces >> place) & 1u)) continue;
      _queue.SetTranslation(place == 0 ? Vector3(0.f) : g->_copyOffsets[static_cast<std::size_t>(place - 1)]);
      for (const Renderer* r : g->_members)
        if (r->_enabledInScene) r->CollectDraws(_queue, ctx);
    }
    _queue.SetTranslation(Vector3(0.f));
    for (const Renderer* r : g->_copyRenderers)
      if (r->_enabledInScene && ((g->_mainCameraPlaces >> r->_groupPlace) & 1u)) r->CollectDraws(_queue, ctx);
  }
}

void RenderService::Draw() {
  RenderFrame frame;
  frame.width = Screen::width();
  frame.height = Screen::height();
  frame.resolutionScale = _resolutionScale;
  frame.time = Time::time();
  frame.lightDirection = RenderSettings::lightDirection();
  frame.lightColor = RenderSettings::lightColor();
  frame.ambientSky = RenderSettings::ambientSkyColor();
  frame.ambientGround = RenderSettings::ambientGroundColor();
  frame.fog = RenderSettings::fog();
  frame.fogColor = RenderSettings::fogColor();
  frame.fogStart = RenderSettings::fogStartDistance();
  frame.fogEnd = RenderSettings::fogEndDistance();
  const WorldBendParams& bend = WorldBend::Current();
  frame.bendPivot = bend.pivot;
  frame.bendStrength = bend.strength;
  // A renderer draws itself and its shadow at least.
  _queue.Clear(2 * (Renderer::All().size() + _groupedDraws));
  if (const Camera* cam = Camera::main()) {
    frame.hasCamera = true;
    frame.view = cam->worldToCameraMatrix();
    frame.projection = cam->projectionMatrix();
    frame.viewProjection = frame.projection * frame.view;
    frame.inverseViewProjection = glm::inverse(frame.viewProjection);
    frame.cameraPosition = cam->transform().position();
    frame.clearColor = cam->backgroundColor();
    const auto& sky = RenderSettings::skybox();
    frame.sky = sky && sky->shader() == ShaderKind::Sky ? sky.get() : nullptr;
    RenderContext ctx;
    ctx.cameraPosition = frame.cameraPosition;
    ctx.time = frame.time;
    ctx.shadowMaterial = _shadowMaterial.get();
    ctx.shadowMesh = _shadowMesh.get();
    const auto& all = Renderer::All();
    const std::vector<Renderer::CullEntry>& entries = Renderer::CullEntries();
    for (std::size_t i = 0; i < all.size(); ++i)
      if (entries[i].seenByMainCamera) all[i]->CollectDraws(_queue, ctx);
    CollectGroups(ctx);
    _queue.Sort(frame.cameraPosition, cam->transform().forward());
  }
  frame.queue = &_queue;
  _backend->Draw(frame);
}

bool RenderService::SaveScreenshot(const std::string& path) {
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  if (!_backend->ReadPixels(rgba, w, h)) return false;
  return Screenshot::SavePng(path, rgba, w, h);
}

}  // namespace Platform
