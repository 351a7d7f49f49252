#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Bounds.h"
#include "platform/render/MaterialPropertyBlock.h"

namespace Platform {

class RenderGroup;
class RenderQueue;
struct RenderContext;

// Base of everything that draws. Holds the applied property block and the
// visibility the camera's frustum test writes each frame (headless too).
// Enabled renderers in active objects are listed, in the order they were
// enabled, for the render service; a renderer in a RenderGroup is culled and
// drawn by its group instead.
class Renderer : public Behaviour {
 public:
  DASHERS_COMPONENT(Renderer, Behaviour)
  // Room for the usual overrides up front: applying a block then never allocates.
  Renderer() { _block.Reserve(6); }
  ~Renderer() override;

  void SetPropertyBlock(const MaterialPropertyBlock& block) {
    _block = block;
    _hasBlock = true;
  }
  // Copies the applied block into `out` (empty when none is applied).
  void GetPropertyBlock(MaterialPropertyBlock& out) const {
    if (_hasBlock)
      out = _block;
    else
      out.Clear();
  }
  bool HasPropertyBlock() const { return _hasBlock; }
  void ClearPropertyBlock() {
    _block.Clear();
    _hasBlock = false;
  }
  const MaterialPropertyBlock& propertyBlock() const { return _block; }

  // In a group: whether the group's place this renderer stands at was seen.
  bool isVisible() const;
  void SetVisible(bool visible);
  RenderGroup* group() const { return _group; }

  // World-space box of what it draws, before the world bend.
  virtual Bounds worldBounds() const;
  // The box the last cull tested (before the bend) while listed, else
  // worldBounds. Kept between frames while the transform did not change, for
  // renderers whose bounds follow it alone.
  Bounds cullBounds() const;
  // Adds this frame's instances to the draw list.
  virtual void CollectDraws(RenderQueue& queue, const RenderContext& context) const {
    (void)queue;
    (void)context;
  }

  // The enabled renderers, in enabling order. A renderer disabled after the
  // call leaves a null in its place until the next call, so a walk that may
  // disable renderers skips nulls.
  static const std::vector<Renderer*>& All();

  // What the cull keeps of a listed renderer, beside the list entry for entry,
  // so flat loops test them all and a renderer is visited only when its box
  // is to be made again or its visibility changed.
  struct CullEntry {
    std::uint32_t slot;     // the transform's change flag; none: the box is made every cull
    bool stale;             // to be made again whatever the flag says
    bool visible;           // what isVisible answers (kept equal to _isVisible)
    bool seenByMainCamera;  // set by the cull, read by the draw
    bool simulated;         // stepped before the cull (RequestSimulation)
  };
  // The listed renderers' boxes as of the last cull (world, before the bend),
  // a column per coordinate, and their layers' bits, read with the box; entry
  // for entry with All(), so the cull bends and tests them in loops the
  // compiler turns into vector code.
  struct CullBoxes {
    std::vector<float> cx, cy, cz, ex, ey, ez;
    std::vector<std::uint32_t> layerBit;
    Bounds Get(std::size_t i) const;
    void Set(std::size_t i, const Bounds& b);
    void Resize(std::size_t n);
    void Move(std::size_t from, std::size_t to);
  };

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Renderers that animate themselves (particles, trails) ask to be stepped
  // once per frame before culling, in their constructor.
  void RequestSimulation() { _simulated = true; }
  // Whether worldBounds depends on nothing but the transform (and fixed
  // data); changing what it depends on calls this again.
  void SetBoundsFollowTransform(bool follow);
  virtual void Simulate(float deltaTime) { (void)deltaTime; }

 private:
  friend class RenderService;
  friend class RenderGroup;
  static std::vector<CullEntry>& CullEntries();  // parallel to All()
  static CullBoxes& CullBoxColumns();            // parallel to All()
  void List();
  void Unlist();
  RenderGroup* _group = nullptr;
  int _groupPlace = 0;
  bool _enabledInScene = false;
  bool _boundsFollowTransform = false;
  MaterialPropertyBlock _block;
  bool _hasBlock = false;
  bool _isVisible = false;
  bool _simulated = false;
  int _listIndex = -1;
};

}  // namespace Platform
