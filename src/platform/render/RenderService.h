#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/EngineService.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderQueue.h"

namespace Platform {

class Material;
class Mesh;
struct RenderContext;

// The renderer in the frame loop. Each frame it steps animators, particles
// and trails, runs the frustum test of every camera against every renderer
// and every render group (one box per group place for all its members),
// setting visibility also headless, and, with a drawing backend, builds the
// sorted draw list of the main camera and hands it to the backend.
// Under ImGui the host draws ImGui's lists after the frame, so the 3D picture
// is always under the interface.
class RenderService final : public EngineService {
 public:
  // No backend means the null one (headless).
  explicit RenderService(std::unique_ptr<RenderBackend> backend = nullptr);
  ~RenderService() override;
  RenderService(const RenderService&) = delete;
  RenderService& operator=(const RenderService&) = delete;

  void Render() override;

  RenderBackend& backend() { return *_backend; }
  // The part of the screen's size the world is drawn at (the host's
  // resolution scale); the interface stays at full size.
  void SetResolutionScale(float scale) { _resolutionScale = scale; }
  float resolutionScale() const { return _resolutionScale; }
  static RenderService* Instance();

  // Of the last frame.
  int visibleRenderers() const { return _visibleCount; }
  std::size_t drawItems() const { return _queue.size(); }

  // Reads the back buffer (the picture of the frame just drawn, before the
  // swap) and writes it as a PNG. False headless or on failure.
  bool SaveScreenshot(const std::string& path);

  // The world box a renderer's bounds cover once the world is bent.
  static Bounds BendBounds(const Bounds& b);

 private:
  void Cull();
  void CullGroups(int mainIndex);
  void CollectGroups(const RenderContext& context);
  void Draw();

  std::unique_ptr<RenderBackend> _backend;
  RenderQueue _queue;
  // A camera as the cull tests against it: Camera::Frustum::Intersects term
  // for term, with the planes' normals and their magnitudes worked out once
  // a frame.
  struct CullCamera {
    Vector4 planes[6];
    Vector3 absNormals[6];
    std::uint32_t mask;
  };
  std::vector<CullCamera> _cameras;
  // Boxes as columns (world, before the bend), with their layers' bits.
  struct BoxColumns {
    const float *cx, *cy, *cz, *ex, *ey, *ez;
    const std::uint32_t* layerBits;
    std::size_t count;
  };
  // Bends the boxes and tests them against every camera: hits[i] gets
  // kSeen when a camera sees box i, and kSeenByMain when the main one does.
  static constexpr std::uint8_t kSeen = 1, kSeenByMain = 2;
  void TestBoxes(const BoxColumns& boxes, int mainIndex, std::uint8_t* __restrict hits);
  // Room for `count` boxes in the loops' working columns.
  void ReserveScratch(std::size_t count);
  std::vector<float> _bentCy, _bentEy, _root, _r2;
  std::vector<std::uint8_t> _hits;
  std::vector<std::uint32_t> _raised;  // change flags the cull read up, to clear
  // The group places of a cull, gathered as columns.
  std::vector<float> _groupColumns[6];
  std::vector<std::uint32_t> _groupLayers;
  std::vector<std::uint8_t> _groupHits;
  std::shared_ptr<Material> _shadowMaterial;
  std::shared_ptr<Mesh> _shadowMesh;
  int _visibleCount = 0;
  float _resolutionScale = 1.f;
  std::size_t _groupedDraws = 0;  // group members drawn at the last cull, all places
  RenderService* _previous = nullptr;
};

}  // namespace Platform
