#pragma once
#include <array>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Bounds.h"
#include "platform/core/Math.h"

namespace Platform {

class Renderer;

// Renderers that are culled and drawn as one, like the tiles and figure of a
// tower. One box in the group's local space, kept by its owner, decides the
// visibility of every member at once: at the group's own place and at each
// of up to three copy offsets (translations of the whole group, such as the
// places it is seen again across a wrapping edge). Members are drawn at every
// visible place, the copies being extra instances of the same renderers with
// the same looks; they never enter the per-renderer cull, so a group out of
// view costs one box test per place however many members it has.
//
// A copy renderer is a separate object standing at one copy place (a copy
// that has its own life in play): it takes that place's visibility and is
// drawn where it stands, not moved.
//
// Visibility is tested against the cameras' culling masks with the group's
// own layer. A renderer belongs to at most one group; joining one takes it
// out of the per-renderer list, leaving it puts it back.
class RenderGroup final : public Behaviour {
 public:
  DASHERS_COMPONENT(RenderGroup, Behaviour)
  static constexpr int kMaxCopies = 3;

  RenderGroup();
  ~RenderGroup() override;

  void SetLocalBounds(const Bounds& b) { _localBounds = b; }
  const Bounds& localBounds() const { return _localBounds; }

  // Copy places, as world offsets from the group's own place. More than
  // kMaxCopies are cut to kMaxCopies.
  void SetCopyOffsets(const Vector3* offsets, int count);
  void ClearCopyOffsets() { _copyCount = 0; }
  int copyCount() const { return _copyCount; }
  const Vector3& copyOffset(int copy) const { return _copyOffsets[static_cast<std::size_t>(copy)]; }

  // Members, drawn at every visible place. Adding a member twice does
  // nothing; a renderer of another group leaves that one first (a pooled
  // part reused elsewhere); removing a renderer that is not a member does
  // nothing.
  void Add(Renderer& renderer);
  void Remove(Renderer& renderer);
  const std::vector<Renderer*>& members() const { return _members; }
  // Room for `count` members, so a growing group never reallocates in play.
  void ReserveMembers(std::size_t count) { _members.reserve(count); }

  // A renderer standing at copy place `copy` (0 to kMaxCopies - 1).
  void AddCopyRenderer(int copy, Renderer& renderer);
  void ClearCopyRenderers();

  // Of the last cull: place 0 is the group's own, place i + 1 copy i.
  bool IsPlaceVisible(int place) const { return (_visiblePlaces >> place) & 1u; }
  bool isVisible() const { return _visiblePlaces != 0; }

  // The enabled groups, in enabling order.
  static const std::vector<RenderGroup*>& All();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderService;
  friend class Renderer;
  void Join(Renderer& renderer, int place);
  void Leave(Renderer& renderer);
  void Forget(Renderer& renderer);  // the renderer is being destroyed

  Bounds _localBounds;
  std::array<Vector3, kMaxCopies> _copyOffsets{};
  int _copyCount = 0;
  std::vector<Renderer*> _members;
  std::vector<Renderer*> _copyRenderers;
  std::uint32_t _visiblePlaces = 0;     // bit per place, any camera
  std::uint32_t _mainCameraPlaces = 0;  // bit per place, the main camera
  bool _listed = false;
};

}  // namespace Platform
