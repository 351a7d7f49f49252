/*
 * Runs the rendering of a frame: animation and simulation first, then culling, then a sorted draw
 * list for the backend. Cull copies the cameras' planes into _cameras and sends the boxes of
 * groups and of single renderers through TestBoxes, which marks them as seen by some camera and by
 * the main one. Draw collects what the main camera saw, so it depends on the Cull just before it.
 * The scratch arrays grow when needed and are reused from frame to frame.
 */
#include "platform/render/RenderService.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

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
  // With no bend the box goes through untouched, which TestBoxes matches by skipping BendColumns.
  if (bend.strength == 0.f) return b;
  // The centre drops by the bend; across the box the drop varies by up to
  // s * (2 |d| r + r^2) for ground distance d and horizontal radius r.
  Bounds out = b;
  const float dx = b.center.x - bend.pivot.x, dz = b.center.z - bend.pivot.z;
  const float d2 = dx * dx + dz * dz;
  const float r2 = b.extents.x * b.extents.x + b.extents.z * b.extents.z;
  out.center.y -= bend.strength * d2;
  // The root of d2 * r2 is |d| r with a single square root. With strength 0.01, distance 10 and
  // radius 1 the centre drops by 1 and the extent grows by 0.01 * (20 + 1) = 0.21, which is just
  // the extra drop at the far edge (1.21 against 1).
  out.extents.y += std::fabs(bend.strength) * (2.f * std::sqrt(d2 * r2) + r2);
  return out;
}
// Bend (above) over columns: the bent centre heights into `by`, the bent
// heights' extents into `bey`. Outputs restrict-qualified as parameters, so
// the compiler needs no aliasing checks to vectorise the loops.
void BendColumns(const WorldBendParams& bend, std::size_t n, const float* cx, const float* cy, const float* cz,
                 const float* ex, const float* ey, const float* ez, float* __restrict by, float* __restrict bey,
                 float* __restrict root, float* __restrict r2s) {
  const float s = bend.strength, as = std::fabs(bend.strength), px = bend.pivot.x, pz = bend.pivot.z;
  for (std::size_t i = 0; i < n; ++i) {
    const float dx = cx[i] - px, dz = cz[i] - pz;
    const float d2 = dx * dx + dz * dz;
    const float r2 = ex[i] * ex[i] + ez[i] * ez[i];
    r2s[i] = r2;
    by[i] = cy[i] - s * d2;
    // Holds the product for now; the next pass replaces it with its square root.
    root[i] = d2 * r2;
  }
  std::size_t k = 0;
#if defined(__SSE__)
  // The compiler keeps std::sqrt scalar for errno's sake; the vector square
  // root is the same correctly rounded one.
  for (; k + 4 <= n; k += 4) _mm_storeu_ps(root + k, _mm_sqrt_ps(_mm_loadu_ps(root + k)));
#endif
  // Finishes what the vector loop left: of 10 boxes it took 0 to 7, and 8 and 9 are done here.
  // Without SSE this does them all.
  for (; k < n; ++k) root[k] = std::sqrt(root[k]);
  for (std::size_t i = 0; i < n; ++i) bey[i] = ey[i] + as * (2.f * root[i] + r2s[i]);
}
}  // namespace

// A null backend is replaced by the one that draws nothing, so _backend can be used without a
// check. The earlier instance is saved before the body takes its place.
RenderService::RenderService(std::unique_ptr<RenderBackend> backend)
    : _backend(backend ? std::move(backend) : std::make_unique<NullRenderBackend>()), _previous(g_instance) {
  g_instance = this;
  _shadowMaterial = Material::Create(ShaderKind::Shadow, RenderSettings::shadowColor());
  _shadowMaterial->SetName("BlobShadow");
  _shadowMesh = Mesh::Primitive(PrimitiveType::Quad);
  _cameras.reserve(4);
}

RenderService::~RenderService() {
  // A service that is no longer the current one leaves the pointer alone.
  if (g_instance == this) g_instance = _previous;
}

RenderService* RenderService::Instance() { return g_instance; }

Bounds RenderService::BendBounds(const Bounds& b) { return Bend(b, WorldBend::Current()); }

void RenderService::Render() {
  const float dt = Time::deltaTime();
  // Movement comes before Cull, so that the boxes are tested where things stand in this frame.
  Animator::UpdateAll(dt);
  const auto& all = Renderer::All();
  // The flags are read from the flat entries, so only the renderers to step
  // are visited; one may disable others as it steps.
  const std::vector<Renderer::CullEntry>& entries = Renderer::CullEntries();
  for (std::size_t i = 0; i < all.size(); ++i)
    if (entries[i].simulated && all[i]) all[i]->Simulate(dt);
  Cull();
  Animator::PoseSeen();  // figures that came into view are drawn in this frame's pose
  // Culling runs without a window too, so visibility changes still reach the renderers.
  if (!_backend->headless()) Draw();
}

void RenderService::Cull() {
  const auto& cams = Camera::allCameras();
  const Camera* mainCam = Camera::main();
  // Stays -1 when the main camera is not in the list; no camera index matches it, and no box is
  // marked as seen by the main one.
  int mainIndex = -1;
  _cameras.clear();
  for (std::size_t c = 0; c < cams.size(); ++c) {
    if (cams[c] == mainCam) mainIndex = static_cast<int>(c);
    const Camera::Frustum f = cams[c]->CalculateFrustum();
    CullCamera& cc = _cameras.emplace_back();
    for (int i = 0; i < 6; ++i) {
      cc.planes[i] = f.planes[i];
      // The dot product of these with a box's extents is the box's reach along the plane's normal,
      // so the absolute values are taken once per camera.
      cc.absNormals[i] = glm::abs(Vector3(f.planes[i]));
    }
    cc.mask = cams[c]->cullingMask();
  }
  // Both counters restart here because CullGroups adds to them; the single renderers are added at
  // the end.
  _visibleCount = 0;
  _groupedDraws = 0;
  CullGroups(mainIndex);
  const auto& all = Renderer::All();
  std::vector<Renderer::CullEntry>& entries = Renderer::CullEntries();
  Renderer::CullBoxes& boxes = Renderer::CullBoxColumns();
  const std::size_t n = all.size();
  // Boxes made again only where the transform moved (its change flag) or the
  // bounds follow more than the transform; the flags are cleared after, as
  // two renderers may share one.
  ReserveScratch(std::max(n, entries.capacity()));
  std::uint8_t* changed = Transform::changeFlags();
  _raised.clear();
  for (std::size_t i = 0; i < n; ++i) {
    Renderer::CullEntry& e = entries[i];
    // Skips a box that is up to date, has a slot and whose transform has not moved. An entry with
    // kNoSlot is never skipped, so its bounds are asked for in each cull.
    if (!e.stale && e.slot != Transform::kNoSlot && !(changed[e.slot] & Transform::kCullWatcher)) continue;
    Renderer& r = *all[i];
    if (e.stale) {
      e.slot = r._boundsFollowTransform ? r.transform().changeSlot() : Transform::kNoSlot;
      changed = Transform::changeFlags();  // a new slot may have moved the array
    }
    boxes.Set(i, r.worldBounds());
    // The mask keeps the shift within 32 bits; layer 5 gives the bit value 32.
    boxes.layerBit[i] = 1u << static_cast<unsigned>(r.gameObject().layer() & 31);
    e.stale = false;
    if (e.slot != Transform::kNoSlot) _raised.push_back(e.slot);
  }
  // Clears this watcher's bit and leaves the others in the byte as they are.
  for (const std::uint32_t slot : _raised) changed[slot] &= static_cast<std::uint8_t>(~Transform::kCullWatcher);
  std::uint8_t* hits = _hits.data();
  TestBoxes({boxes.cx.data(), boxes.cy.data(), boxes.cz.data(), boxes.ex.data(), boxes.ey.data(), boxes.ez.data(),
             boxes.layerBit.data(), n},
            mainIndex, hits);
  int visibleCount = 0;
  for (std::size_t i = 0; i < n; ++i) {
    Renderer::CullEntry& e = entries[i];
    const bool visible = (hits[i] & kSeen) != 0;
    e.seenByMainCamera = (hits[i] & kSeenByMain) != 0;
    // The renderer is told only when its visibility changes. Visible means seen by any camera,
    // while Draw goes by the main camera's flag.
    if (visible != e.visible) all[i]->SetVisible(visible);
    visibleCount += visible ? 1 : 0;
  }
  _visibleCount += visibleCount;
}

void RenderService::ReserveScratch(std::size_t count) {
  // The size of _hits stands for all the columns, since they are resized together. Growing may
  // move them, so pointers into them must be taken afterwards.
  if (_hits.size() >= count) return;
  for (std::vector<float>* column : {&_bentCy, &_bentEy, &_root, &_r2}) column->resize(count);
  _hits.resize(count);
  _raised.reserve(count);
}

// Each loop is flat and branch-free, one box per step, so the compiler makes
// vector code of it; the sums are the same, term for term and in the same
// order, as Bend and Camera::Frustum::Intersects (an IEEE square root and
// products without contraction round alike in any lane), so the visibility
// is the same as one box at a time.
void RenderService::TestBoxes(const BoxColumns& in, int mainIndex, std::uint8_t* __restrict hits) {
  const std::size_t n = in.count;
  // Cleared before the early return, so with no cameras the boxes count as unseen.
  for (std::size_t i = 0; i < n; ++i) hits[i] = 0;
  if (_cameras.empty() || n == 0) return;
  // Cull has already reserved at least n when `hits` points into _hits, so this cannot move the
  // array under it. The groups pass a separate array.
  ReserveScratch(n);
  const float* cx = in.cx;
  const float* cz = in.cz;
  const float* ex = in.ex;
  const float* ez = in.ez;
  const float* cy = in.cy;
  const float* ey = in.ey;
  const WorldBendParams& bend = WorldBend::Current();
  // The bend changes heights only, so the x and z columns are used as given and just cy and ey are
  // switched to the bent ones.
  if (bend.strength != 0.f) {
    BendColumns(bend, n, cx, cy, cz, ex, ey, ez, _bentCy.data(), _bentEy.data(), _root.data(), _r2.data());
    cy = _bentCy.data();
    ey = _bentEy.data();
  }
  const std::uint32_t* layers = in.layerBits;
  for (std::size_t c = 0; c < _cameras.size(); ++c) {
    const CullCamera& cam = _cameras[c];
    float nx[6], ny[6], nz[6], w[6], ax[6], ay[6], az[6];
    for (int p = 0; p < 6; ++p) {
      nx[p] = cam.planes[p].x;
      ny[p] = cam.planes[p].y;
      nz[p] = cam.planes[p].z;
      w[p] = cam.planes[p].w;
      ax[p] = cam.absNormals[p].x;
      ay[p] = cam.absNormals[p].y;
      az[p] = cam.absNormals[p].z;
    }
    const std::uint32_t mask = cam.mask;
    const auto hit = static_cast<std::uint8_t>(static_cast<int>(c) == mainIndex ? kSeen | kSeenByMain : kSeen);
    for (std::size_t i = 0; i < n; ++i) {
      bool inside = (mask & layers[i]) != 0;
      for (int p = 0; p < 6; ++p) {
        // A box is outside when its centre lies further behind a plane than its reach. For the
        // plane x = 0 facing +x and a half width of 2, a centre at -3 is out and one at -1 stays.
        // A box beyond a corner of the frustum, yet not fully behind any one plane, still counts
        // as inside.
        const float r = ax[p] * ex[i] + ay[p] * ey[i] + az[p] * ez[i];
        inside &= !(nx[p] * cx[i] + ny[p] * cy[i] + nz[p] * cz[i] + w[p] < -r);
      }
      // The bits add up over the cameras, so one camera that misses the box does not undo
      // another's hit.
      hits[i] |= inside ? hit : std::uint8_t{0};
    }
  }
}

void RenderService::CullGroups(int mainIndex) {
  const auto& groups = RenderGroup::All();
  std::size_t places = 0;
  for (RenderGroup* g : groups) {
    // Reset before the early return, or groups would keep the last visibility when there are no
    // cameras.
    g->_visiblePlaces = g->_mainCameraPlaces = 0;
    // A group takes one box for its own place and one per copy.
    places += static_cast<std::size_t>(g->_copyCount) + 1;
  }
  if (_cameras.empty() || places == 0) return;
  if (_groupHits.size() < places) {
    for (std::vector<float>& column : _groupColumns) column.resize(places);
    _groupLayers.resize(places);
    _groupHits.resize(places);
  }
  // Both loops walk groups and places in the same order, so k is the only link between a box and
  // its result. Groups with 1 and 2 copies take boxes 0 to 1 and 2 to 4.
  std::size_t k = 0;
  for (const RenderGroup* g : groups) {
    const std::uint32_t layerBit = 1u << static_cast<unsigned>(g->gameObject().layer() & 31);
    // The box is transformed once; a copy is a pure translation, so its centre moves and its
    // extents stay.
    const Bounds own = TransformBounds(g->_localBounds, g->transform().localToWorldMatrix());
    for (int place = 0; place <= g->_copyCount; ++place, ++k) {
      Bounds b = own;
      if (place > 0) b.center += g->_copyOffsets[static_cast<std::size_t>(place - 1)];
      for (int a = 0; a < 3; ++a) {
        // Columns 0 to 2 hold the centre and 3 to 5 the extents, the order in which TestBoxes is
        // handed them below.
        _groupColumns[a][k] = b.center[a];
        _groupColumns[3 + a][k] = b.extents[a];
      }
      _groupLayers[k] = layerBit;
    }
  }
  TestBoxes({_groupColumns[0].data(), _groupColumns[1].data(), _groupColumns[2].data(), _groupColumns[3].data(),
             _groupColumns[4].data(), _groupColumns[5].data(), _groupLayers.data(), places},
            mainIndex, _groupHits.data());
  k = 0;
  for (RenderGroup* g : groups) {
    // Counts the members whether enabled or not; CollectGroups leaves out the disabled ones. Draw
    // uses the sum to size the queue.
    const int drawn = static_cast<int>(g->_members.size());
    for (int place = 0; place <= g->_copyCount; ++place, ++k) {
      const std::uint32_t bit = 1u << static_cast<unsigned>(place);
      if (_groupHits[k] & kSeenByMain) g->_mainCameraPlaces |= bit;
      if (!(_groupHits[k] & kSeen)) continue;
      g->_visiblePlaces |= bit;
      _visibleCount += drawn;
      _groupedDraws += static_cast<std::size_t>(drawn);
    }
    // A copy renderer whose place is beyond the current copy count finds no bit set, so it is
    // neither counted nor drawn.
    for (const Renderer* r : g->_copyRenderers)
      if (g->IsPlaceVisible(r->_groupPlace)) ++_visibleCount;
  }
}

void RenderService::CollectGroups(const RenderContext& ctx) {
  for (const RenderGroup* g : RenderGroup::All()) {
    if (!g->_mainCameraPlaces) continue;
    for (int place = 0; place <= g->_copyCount; ++place) {
      if (!((g->_mainCameraPlaces >> place) & 1u)) continue;
      // The members are collected again for each visible place, and the queue shifts their
      // matrices, so the renderers need not know about copies.
      _queue.SetTranslation(place == 0 ? Vector3(0.f) : g->_copyOffsets[static_cast<std::size_t>(place - 1)]);
      for (const Renderer* r : g->_members)
        if (r->_enabledInScene) r->CollectDraws(_queue, ctx);
    }
    // Copy renderers already stand at their place and must not be shifted. This also leaves the
    // queue unshifted for whatever is added next.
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
  // Without a main camera the frame still goes to the backend, with hasCamera false and an empty
  // queue.
  if (const Camera* cam = Camera::main()) {
    frame.hasCamera = true;
    frame.view = cam->worldToCameraMatrix();
    frame.projection = cam->projectionMatrix();
    frame.viewProjection = frame.projection * frame.view;
    frame.inverseViewProjection = glm::inverse(frame.viewProjection);
    frame.cameraPosition = cam->transform().position();
    frame.clearColor = cam->backgroundColor();
    const auto& sky = RenderSettings::skybox();
    // A skybox material with another kind of shader is ignored.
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
    // Sorting has to wait until the single renderers and the groups are both in the queue.
    _queue.Sort(frame.cameraPosition, cam->transform().forward());
  }
  // The frame borrows the queue, which the next Draw clears and fills again.
  frame.queue = &_queue;
  _backend->Draw(frame);
}

bool RenderService::SaveScreenshot(const std::string& path) {
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  // A backend that cannot read its picture, such as the null one, returns false here and no file
  // is written.
  if (!_backend->ReadPixels(rgba, w, h)) return false;
  return Screenshot::SavePng(path, rgba, w, h);
}

}  // namespace Platform
