#pragma once
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/host/EngineService.h"
#include "platform/physics/BroadphaseGrid.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/WorldShape.h"

namespace Platform {

class Collider;
class GameObject;
class Rigidbody;

// The physics of one engine: its colliders and bodies, the layer collision
// matrix, the step and the queries. Made for the running engine when the
// first collider or body joins and added to it as a service, so that the
// engine's fixed step runs it; each new engine gets its own.
//
// The step: bodies go to their requested poses, transforms written since the
// last step are picked up, dynamic bodies move (in sub-steps when fast) and
// are pushed out of static colliders and kinematic bodies, dynamic bodies
// that meet are parted half each, pairs are found and compared with the last
// step's, and the enter and exit callbacks are delivered from a buffer.
//
// Queries see the colliders as of the last step (or as they joined, or the
// last SyncTransforms); shape and enabled changes count at once.
class PhysicsWorld final : public EngineService {
 public:
  // The running engine's world, or null when it has none (yet).
  static PhysicsWorld* Current();
  // The running engine's world, made on first use; null without an engine.
  static PhysicsWorld* Acquire();

  ~PhysicsWorld() override;

  void FixedStep(float fixedDelta) override { Step(fixedDelta); }
  void Step(float dt);
  void SyncTransforms();

  void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
  bool GetIgnoreLayerCollision(int layer1, int layer2) const;
  bool LayersCollide(int layer1, int layer2) const;

  // Re-lays the broadphase (the colliders present are placed anew).
  void ConfigureGrid(const BroadphaseGrid::Settings& settings);
  const BroadphaseGrid& grid() const { return _grid; }

  int OverlapSphere(const Vector3& centre, float radius, std::span<Collider*> results, int layerMask);
  int OverlapBox(const Vector3& centre, const Vector3& halfExtents, const Quaternion& orientation,
                 std::span<Collider*> results, int layerMask);
  int Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, std::span<RaycastHit> results,
              int layerMask);
  bool RaycastNearest(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                      int layerMask);

  int ColliderCount() const { return _colliderCount; }
  int PairCount() const { return static_cast<int>(_pairs.size()); }
  // Contacts closer than this stay in touch once touching (a body pushed
  // flush against a wall must not flicker out of contact); entering still
  // needs touching or overlap.
  static constexpr float kContactOffset = 1e-3f;
  static constexpr int kMaxSubsteps = 16;

 private:
  // Membership: only the components join, leave and reshape.
  friend class Collider;
  friend class Rigidbody;
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void RefreshShape(Collider& collider);
  void TriggerChanged(Collider& collider);
  void Forget(Collider& collider);
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);
  void Forget(Rigidbody& body);
  void KinematicChanged(Rigidbody& body);
  void QueueMove(Rigidbody& body);
  // A member destroyed; a scene being torn down says nothing to anyone.
  template <class Member>
  void Depart(Member& member, bool tearingDown) {
    if (tearingDown)
      PurgeSilently(&member);
    else
      Forget(member);
  }
  Rigidbody* BodyOf(const Collider& collider) const;

  // What searches look at for every collider they pass, kept apart and
  // small so that it stays in cache.
  struct Hot {
    Aabb box;
    std::uint32_t stamp = 0;
  };
  // What the pair search turns a candidate away on once its box is near,
  // before it reads the proxy: the proxy's id and body, kept alike, and its
  // layer and trigger flag as of the step's start (SyncTransforms; no code of
  // the game runs between the two).
  // `unsettled` names the search that must look at the proxy again: one
  // whose shape, layer, trigger flag, body or membership changed since the
  // last search, or that lost a pair outside it.
  struct Tag {
    const Rigidbody* body = nullptr;
    int id = 0;
    int layer = 0;
    bool trigger = false;
    bool live = false;  // a collider holds the slot
    std::uint32_t unsettled = 0;
    std::uint32_t watch = 0;  // its transform's change slot
  };
  struct Proxy {
    Aabb box;
    int id = 0;  // creation order of the collider
    const GameObject* object = nullptr;
    Collider* collider = nullptr;
    Rigidbody* body = nullptr;
    WorldShape shape;
    std::uint32_t version = 0;
    BroadphaseGrid::Entry entry;
    bool offGrid = true;  // the box moved since the grid placed it
    int Layer() const;
  };
  struct Pair {
    std::uint64_t key = 0;  // lower creation id in the high half
    Collider* a = nullptr;  // the collider created first
    Collider* b = nullptr;
    Rigidbody* bodyA = nullptr;
    Rigidbody* bodyB = nullptr;
    int slotA = -1;  // where a and b were when the pair was found
    int slotB = -1;
    bool trigger = false;
    ShapeContact contact;  // normal from b towards a
  };
  struct Event {
    Pair pair;
    bool enter = false;
    bool done = false;
  };
  struct Delivery;  // one event being delivered (they nest)

  PhysicsWorld() = default;
  static std::uint64_t KeyOf(int idA, int idB);
  static bool PairLess(const Pair& x, const Pair& y);
  static bool SameBodies(const Pair& x, const Pair& y);
  static bool Involves(const Pair& p, const void* who);

  void Unsettle(std::size_t slot) { _tags[slot].unsettled = _search + 1; }
  // For the layers the tags hold, always in range.
  bool Meet(int layer1, int layer2) const { return ((_ignore[layer1] >> layer2) & 1u) == 0; }
  // Grid kinds: a solid collider's layer bit, or a trigger's 32 bits higher.
  std::uint64_t KindOf(std::size_t slot) const {
    return std::uint64_t{1} << (_tags[slot].layer + (_tags[slot].trigger ? 32 : 0));
  }
  // The kinds a collider of the layer meets: solid ones, or solid and triggers.
  std::uint64_t SolidsMet(int layer) const { return ~_ignore[layer]; }
  std::uint64_t AllMet(int layer) const { return SolidsMet(layer) | (SolidsMet(layer) << 32); }
  void Unsettle(const Pair& pair);
  void PlaceShape(std::size_t slot);
  void Refresh(int slot);
  void Regrid(std::size_t slot);
  void SyncProxies(bool forStep);
  void RefreshFlags(std::size_t slot);
  void RefreshBody(Rigidbody& body, bool settle);
  void PlaceSolids();
  Rigidbody* ResolveBody(const Collider& collider) const;
  void Attach(int slot, Rigidbody* body);
  void ReserveFor(std::size_t colliders);

  template <class F>
  void Gather(const Aabb& box, std::uint64_t kinds, F&& accept, std::vector<int>& out);
  void SortById(std::vector<int>& slots);

  void ApplyRequestedMoves();
  void Advance(Rigidbody& body, float dt);
  void Push(Rigidbody& body, const Vector3& delta);
  void SeparateDynamicBodies();
  void FindPairs();
  void SearchFrom(std::size_t slot, bool settled);
  void Diff();
  void AppendUnmatched(const std::vector<Pair>& from, const std::vector<Pair>& other, bool enter);
  void Deliver();
  void DeliverOne(const Event& e);
  void ForgetParticipant(const void* who);
  void PurgeSilently(const void* who);

  BroadphaseGrid _grid;
  std::vector<Proxy> _proxies;  // by slot
  std::vector<Hot> _hot;        // by slot
  std::vector<Tag> _tags;       // by slot
  std::vector<int> _freeSlots;
  int _colliderCount = 0;
  std::vector<Rigidbody*> _bodies;   // creation order
  std::vector<Rigidbody*> _dynamic;  // the bodies that are not kinematic, creation order
  std::vector<Rigidbody*> _moving;   // bodies with a requested pose, creation order
  std::uint32_t _stamp = 0;
  std::uint32_t _ignore[32] = {};  // bit b of row a: layers a and b do not collide

  std::vector<Pair> _pairs;  // the pairs in touch after the last step, sorted
  std::vector<Pair> _found;  // this step's
  std::vector<Pair> _fresh;  // this step's searched pairs, before they join the carried ones
  std::vector<Pair> _merged;
  std::uint32_t _search = 0;           // pair searches so far
  bool _searchAll = true;              // the next search looks at every proxy
  std::vector<std::uint64_t> _pushed;  // solid pairs the solver separated this step
  std::vector<Event> _events;
  std::size_t _cursor = 0;
  bool _delivering = false;
  Delivery* _deliveries = nullptr;

  std::vector<int> _candidates;  // solver and pair search
  std::vector<int> _solid;       // a body's solid colliders
  std::vector<int> _dynamicSolids;
  std::vector<std::pair<int, int>> _dynamicPairs;
  std::vector<int> _hits;             // queries
  std::vector<std::uint64_t> _order;  // creation id and slot, for sorting
  std::vector<RaycastHit> _rayHits;
  std::vector<Collider*> _subtree;   // a body's colliders when it joins
  std::vector<int> _reattach;        // a body's colliders when it leaves
  std::vector<std::uint32_t> _seen;  // change slots a sync placed
};

}  // namespace Platform
