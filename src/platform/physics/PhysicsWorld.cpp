/*
 * Moves rigid bodies, pushes them out of what they overlap, and tells components which collider
 * pairs began or ended touching. A step applies requested moves, syncs changed transforms,
 * advances and separates the dynamic bodies, then finds the pairs, compares them with the last
 * step's and delivers the differences. Each collider owns a slot that indexes three parallel
 * arrays (_proxies, _hot, _tags) and the grid, and slots are reused. The pair lists stay sorted by
 * PairLess, which the merging, comparing and binary searches rely on. Callbacks may destroy
 * colliders and bodies, so delivery copies events and rechecks its participants as it goes.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/host/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"

namespace Platform {
namespace {

// The owner pointer is only compared, not followed, so it may outlast its engine.
struct WorldSlot {
  Engine* owner;
  std::unique_ptr<PhysicsWorld> world;
};

// Growing the vector moves the slots but not the worlds, which live on the heap, so pointers from
// Current and Acquire hold until their slot is erased.
std::vector<WorldSlot>& Worlds() {
  static std::vector<WorldSlot> worlds;
  return worlds;
}

// A new engine is being made: the worlds of engines that are gone go too.
// The engine that is still running (one that makes another inside it) keeps
// its world; it is the only live engine that can be seen from here.
void DropStaleWorlds() {
  Engine* live = Engine::HasInstance() ? &Engine::Instance() : nullptr;
  auto& worlds = Worlds();
  worlds.erase(std::remove_if(worlds.begin(), worlds.end(), [&](const WorldSlot& s) { return s.owner != live; }),
               worlds.end());
}

// Grows to at least double, so counts that creep up by one do not reallocate each time: with
// capacity 64, a want of 65 reserves 128.
template <class V>
void Reserve(V& v, std::size_t want) {
  if (v.capacity() < want) v.reserve(std::max(want, v.capacity() * 2));
}

// Takes out the part of the velocity that runs against the normal and keeps the sliding part.
// Velocity (3, -5, 0) with normal (0, 1, 0) gives into = -5 and leaves (3, 0, 0). A velocity
// already leading away is untouched. The normal must have unit length.
void RemoveInto(Vector3& velocity, const Vector3& normal) {
  const float into = glm::dot(velocity, normal);
  if (into < 0.f) velocity -= normal * into;
}

// Bodies lists are kept in creation order (instance ids grow).
void InsertBody(std::vector<Rigidbody*>& list, Rigidbody* body) {
  // Finds the first body whose id is not lower. If that is this body, nothing is inserted, so
  // listing a body twice is harmless.
  auto at = std::lower_bound(list.begin(), list.end(), body->GetInstanceID(),
                             [](const Rigidbody* b, int id) { return b->GetInstanceID() < id; });
  if (at == list.end() || *at != body) list.insert(at, body);
}

void EraseBody(std::vector<Rigidbody*>& list, const Rigidbody* body) {
  list.erase(std::remove(list.begin(), list.end(), body), list.end());
}

}  // namespace

// Read live from the object, as the queries want it; the solver and the pair search use the copy
// in Tag, taken by RefreshFlags.
int PhysicsWorld::Proxy::Layer() const { return object->layer(); }

// One callback round in progress. The records sit on the call stack and are chained from the
// innermost outwards, so that when a participant goes away every round naming it can be marked
// invalid and stop.
struct PhysicsWorld::Delivery {
  const Pair* pair;
  bool valid;
  Delivery* outer;
};

PhysicsWorld* PhysicsWorld::Current() {
  if (!Engine::HasInstance()) return nullptr;
  Engine* engine = &Engine::Instance();
  auto& worlds = Worlds();
  for (auto it = worlds.rbegin(); it != worlds.rend(); ++it)
    if (it->owner == engine) return it->world.get();
  return nullptr;
}

PhysicsWorld* PhysicsWorld::Acquire() {
  if (!Engine::HasInstance()) return nullptr;
  if (PhysicsWorld* world = Current()) return world;
  // The static is initialised once per process, so the reset hook is registered a single time
  // however many worlds are made.
  static const bool resetRegistered = Engine::RegisterReset(&DropStaleWorlds);
  (void)resetRegistered;
  Engine& engine = Engine::Instance();
  auto& slot = Worlds().emplace_back(WorldSlot{&engine, std::unique_ptr<PhysicsWorld>(new PhysicsWorld())});
  // The engine is handed a plain pointer; the unique_ptr in Worlds keeps ownership.
  engine.AddService(slot.world.get());
  return slot.world.get();
}

PhysicsWorld::~PhysicsWorld() = default;

// The same key for either order of the ids, with the lower id in the upper half: 7 and 3 give (3
// << 32) | 7. Casting to 32 unsigned bits first keeps a negative id from spilling its sign into
// the other half.
std::uint64_t PhysicsWorld::KeyOf(int idA, int idB) {
  if (idA > idB) std::swap(idA, idB);
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(idA)) << 32) | static_cast<std::uint32_t>(idB);
}

// The trigger flag is part of the order, so a pair that turns from solid to trigger counts as a
// different pair: the collision ends and a trigger contact begins.
bool PhysicsWorld::PairLess(const Pair& x, const Pair& y) {
  if (x.key != y.key) return x.key < y.key;
  return x.trigger < y.trigger;
}

bool PhysicsWorld::SameBodies(const Pair& x, const Pair& y) { return x.bodyA == y.bodyA && x.bodyB == y.bodyB; }

// Compares bare addresses, so who must come from a Collider* or a Rigidbody*, the pointer types a
// pair stores.
bool PhysicsWorld::Involves(const Pair& p, const void* who) {
  return p.a == who || p.b == who || p.bodyA == who || p.bodyB == who;
}

// ---------------------------------------------------------------- layers

namespace {
bool LayersInRange(const char* call, int layer1, int layer2, const char* consequence) {
  if (layer1 >= 0 && layer1 <= 31 && layer2 >= 0 && layer2 <= 31) return true;
  Log::Warning(std::string("PhysicsWorld:: ") + call + "(" + std::to_string(layer1) + ", " + std::to_string(layer2) +
               "): layers run from 0 to 31; " + consequence);
  return false;
}
}  // namespace

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (!LayersInRange("IgnoreLayerCollision", layer1, layer2, "ignored")) return;
  // The range check has to come first: shifting a 32-bit value by a negative count or by 32 and
  // more is undefined.
  const std::uint32_t b1 = std::uint32_t{1} << layer1, b2 = std::uint32_t{1} << layer2;
  // Settled trigger pairs are normally carried over without a new test, which would miss a change
  // of the matrix; this makes the next FindPairs search for all of them.
  _searchAll = true;
  // Both rows are written, which keeps the matrix symmetric and lets GetIgnoreLayerCollision read
  // just one of them.
  if (ignore) {
    _ignore[layer1] |= b2;
    _ignore[layer2] |= b1;
  } else {
    _ignore[layer1] &= ~b2;
    _ignore[layer2] &= ~b1;
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
  if (!LayersInRange("GetIgnoreLayerCollision", layer1, layer2, "answered false")) return false;
  return (_ignore[layer1] >> layer2) & 1u;
}

// Layers out of range count as colliding, since GetIgnoreLayerCollision answers false for them.
bool PhysicsWorld::LayersCollide(int layer1, int layer2) const { return !GetIgnoreLayerCollision(layer1, layer2); }

// ---------------------------------------------------------------- membership

void PhysicsWorld::ReserveFor(std::size_t colliders) {
  // There can be no more free slots than proxies, so with this room Unregister does not allocate
  // when it returns one.
  Reserve(_freeSlots, colliders);
  Reserve(_candidates, colliders);
  Reserve(_solid, colliders);
  Reserve(_hits, colliders);
  Reserve(_order, colliders);
  Reserve(_dynamicSolids, colliders);
  Reserve(_rayHits, colliders);
  Reserve(_reattach, colliders);
  Reserve(_seen, colliders);
  // An estimate, not a limit: 100 colliders get room for 464 pairs, and the vectors still grow
  // past that if needed.
  const std::size_t pairs = 4 * colliders + 64;
  Reserve(_pairs, pairs);
  Reserve(_found, pairs);
  Reserve(_fresh, pairs);
  Reserve(_merged, pairs);
  Reserve(_pushed, pairs);
  Reserve(_dynamicPairs, pairs);
  // In the worst case a step ends every old pair and begins every new one, hence twice the pairs.
  Reserve(_events, 2 * pairs);
  _grid.ReserveEntries(colliders);
}

namespace {
// Compares bits, not values: a NaN equals itself, so a shape holding one does not look changed at
// every placing, while 0 and -0 count as different, which costs no more than an extra search.
bool SameBits(const Vector3& x, const Vector3& y) { return std::memcmp(&x, &y, sizeof(Vector3)) == 0; }

// PlaceShape unsettles a slot on this answer. A field that the overlap tests read but that is not
// compared here could change while old trigger pairs are still carried over.
bool SameShape(const WorldShape& x, const WorldShape& y) {
  return x.type == y.type && SameBits(x.p0, y.p0) && SameBits(x.p1, y.p1) &&
         std::memcmp(&x.radius, &y.radius, sizeof(float)) == 0 && SameBits(x.axis[0], y.axis[0]) &&
         SameBits(x.axis[1], y.axis[1]) && SameBits(x.axis[2], y.axis[2]) && SameBits(x.halfExtents, y.halfExtents);
}
}  // namespace

void PhysicsWorld::Unsettle(const Pair& pair) {
  // Goes by the slots the colliders hold now, not by the pair's slotA and slotB, which may have
  // passed to other colliders. One that has left has slot -1 and is skipped.
  for (const Collider* c : {pair.a, pair.b})
    if (c->_world == this && c->_slot >= 0) Unsettle(static_cast<std::size_t>(c->_slot));
}

// Brings the tag's copies of layer and trigger flag up to date. It only marks the slot as offGrid,
// so the caller has to follow with Regrid, at once or when the body has finished moving.
void PhysicsWorld::RefreshFlags(std::size_t slot) {
  Proxy& p = _proxies[slot];
  Tag& t = _tags[slot];
  const int layer = p.Layer();
  const bool trigger = p.collider->isTrigger();
  if (layer != t.layer || trigger != t.trigger) Unsettle(slot);
  if (layer != t.layer || trigger != t.trigger) p.offGrid = true;  // the grid files it by both
  t.layer = layer;
  t.trigger = trigger;
}

// Recomputes the shape and box from the current transform but leaves the grid alone. The solver
// can thus place a collider many times within a step and file it once at the end, through Regrid.
void PhysicsWorld::PlaceShape(std::size_t slot) {
  Proxy& p = _proxies[slot];
  const WorldShape shape = p.collider->ComputeWorldShape();
  if (!SameShape(shape, p.shape)) Unsettle(slot);
  p.shape = shape;
  const Aabb box = p.shape.Bounds();
  if (!SameBits(box.min, p.box.min) || !SameBits(box.max, p.box.max)) p.offGrid = true;
  p.box = box;
  // The searches test this copy of the box, so it must change together with the proxy's.
  _hot[slot].box = box;
  // RefreshBody and SyncProxies compare this version with the transform's to skip colliders that
  // have not moved.
  p.version = p.collider->transform().version();
}

// The grid's cells follow the box alone.
void PhysicsWorld::Regrid(std::size_t slot) {
  Proxy& p = _proxies[slot];
  if (!p.offGrid) return;
  p.offGrid = false;
  _grid.Place(static_cast<int>(slot), p.box, KindOf(slot), p.entry);
}

// Regrid comes last because it files the slot under the flags and the box that the first two calls
// bring up to date.
void PhysicsWorld::Refresh(int slot) {
  RefreshFlags(static_cast<std::size_t>(slot));
  PlaceShape(static_cast<std::size_t>(slot));
  Regrid(static_cast<std::size_t>(slot));
}

// Only colliders whose transforms moved since they were placed are placed
// anew: the others would come out as they are.
void PhysicsWorld::RefreshBody(Rigidbody& body, bool settle) {
  // With settle false only the shapes are placed: the body is about to move again, so filing it in
  // the grid and clearing its change bits would be wasted or too early.
  for (int slot : body._slots) {
    Proxy& p = _proxies[static_cast<std::size_t>(slot)];
    if (p.collider->transform().version() != p.version) PlaceShape(static_cast<std::size_t>(slot));
    if (settle) Regrid(static_cast<std::size_t>(slot));
  }
  if (!settle) return;
  // All placed as their transforms stand (its colliders' transforms are its
  // own): the next sync need look only at what moves after this.
  std::uint8_t* changed = Transform::changeFlags();
  for (int slot : body._slots) changed[_tags[static_cast<std::size_t>(slot)].watch] &= ~Transform::kPhysicsWatcher;
}

// The solver reads only the solid colliders of the body it moves (_solid);
// the rest follow when it is done.
void PhysicsWorld::PlaceSolids() {
  for (int slot : _solid) PlaceShape(static_cast<std::size_t>(slot));
}

void PhysicsWorld::SyncTransforms() { SyncProxies(false); }

// At a step's start the triggers of dynamic bodies wait: their bodies place
// them once moved (Advance), and nothing reads them before.
// Only colliders whose transform's physics bit is up can have moved or
// changed layer since they were placed (a trigger flag is taken when it is
// set). A bit is cleared once every collider on that transform is placed.
void PhysicsWorld::SyncProxies(bool forStep) {
  std::uint8_t* changed = Transform::changeFlags();
  _seen.clear();
  for (std::size_t i = 0; i < _tags.size(); ++i) {
    const Tag& t = _tags[i];
    if (!t.live || !(changed[t.watch] & Transform::kPhysicsWatcher)) continue;
    Proxy& p = _proxies[i];
    RefreshFlags(i);
    if (p.collider->transform().version() != p.version) {
      // The proxy keeps its old version, so RefreshBody at the end of Advance still places this
      // trigger, even if a solid collider on the same transform gets the shared bit cleared below.
      if (forStep && t.trigger && t.body && !t.body->_isKinematic) continue;  // its bit waits for the body
      PlaceShape(i);
    }
    Regrid(i);
    // Collected and cleared after the loop, because several colliders can watch one transform;
    // clearing the bit at the first would make the loop pass over the others.
    _seen.push_back(t.watch);
  }
  for (std::uint32_t watch : _seen) changed[watch] &= ~Transform::kPhysicsWatcher;
}

// Climbs from the collider's own object to the root and takes the first body registered in this
// world. Bodies that are destroyed or not registered are passed over, and the search goes on
// upwards.
Rigidbody* PhysicsWorld::ResolveBody(const Collider& collider) const {
  for (const GameObject* go = &collider.gameObject(); go; go = go->ParentObject())
    for (const auto& c : go->components())
      if (auto* rb = GameObject::Cast<Rigidbody>(*c); rb && !rb->IsDestroyed() && rb->_registered && rb->_world == this)
        return rb;
  return nullptr;
}

Rigidbody* PhysicsWorld::BodyOf(const Collider& collider) const {
  if (collider._world != this || collider._slot < 0) return nullptr;
  return _proxies[static_cast<std::size_t>(collider._slot)].body;
}

// Keeps three records in agreement: the proxy's body, the tag's copy of it and the body's own list
// of slots. A null body makes the collider static.
void PhysicsWorld::Attach(int slot, Rigidbody* body) {
  Proxy& p = _proxies[static_cast<std::size_t>(slot)];
  if (p.body == body) return;
  if (p.body) {
    auto& s = p.body->_slots;
    s.erase(std::remove(s.begin(), s.end(), slot), s.end());
  }
  p.body = body;
  _tags[static_cast<std::size_t>(slot)].body = body;
  // Pairs are told apart by their bodies as well, so a new owner means that this slot's pairs must
  // be searched for again.
  Unsettle(static_cast<std::size_t>(slot));
  if (body) {
    auto& s = body->_slots;
    // The list is ordered by collider id, not by slot number, so the solver handles a body's
    // colliders in creation order even when slots have been reused.
    auto at = std::lower_bound(s.begin(), s.end(), p.id,
                               [&](int other, int id) { return _proxies[static_cast<std::size_t>(other)].id < id; });
    s.insert(at, slot);
  }
}

void PhysicsWorld::Register(Collider& collider) {
  if (collider._world == this && collider._slot >= 0) return;
  int slot;
  // The slot freed last is used first; otherwise the three parallel arrays grow together, so that
  // one index fits them all.
  if (!_freeSlots.empty()) {
    slot = _freeSlots.back();
    _freeSlots.pop_back();
  } else {
    slot = static_cast<int>(_proxies.size());
    _proxies.emplace_back();
    _hot.emplace_back();
    _tags.emplace_back();
  }
  ++_colliderCount;
  ReserveFor(_proxies.size());
  // Taken only after the arrays have grown, since growth moves their elements.
  Proxy& p = _proxies[static_cast<std::size_t>(slot)];
  p = Proxy{};
  p.collider = &collider;
  p.object = &collider.gameObject();
  p.id = collider.GetInstanceID();
  _tags[static_cast<std::size_t>(slot)].id = p.id;
  _tags[static_cast<std::size_t>(slot)].live = true;
  _tags[static_cast<std::size_t>(slot)].watch = collider.transform().changeSlot(Transform::kPhysicsWatcher);
  // A reused slot may still be named by a pair of its former collider; unsettled, that pair is not
  // carried over for the newcomer.
  Unsettle(static_cast<std::size_t>(slot));
  collider._world = this;
  collider._slot = slot;
  Refresh(slot);
  // Attach files the slot by p.id, so the proxy has to be filled in before this.
  Attach(slot, ResolveBody(collider));
}

void PhysicsWorld::Unregister(Collider& collider) {
  if (collider._world != this || collider._slot < 0) return;
  const int slot = collider._slot;
  Attach(slot, nullptr);
  Proxy& p = _proxies[static_cast<std::size_t>(slot)];
  _grid.Remove(slot, p.entry);
  // A null collider marks a free slot, which ConfigureGrid then leaves out of the grid.
  p.collider = nullptr;
  _tags[static_cast<std::size_t>(slot)].live = false;
  Unsettle(static_cast<std::size_t>(slot));
  _freeSlots.push_back(slot);
  collider._slot = -1;
  --_colliderCount;
  // Its pairs stay until the next step, which reports them as ended (or as
  // going on, if it is back by then).
}

void PhysicsWorld::TriggerChanged(Collider& collider) {
  if (collider._world != this || collider._slot < 0) return;
  RefreshFlags(static_cast<std::size_t>(collider._slot));
  Regrid(static_cast<std::size_t>(collider._slot));  // the grid files triggers apart
}

void PhysicsWorld::RefreshShape(Collider& collider) {
  if (collider._world == this && collider._slot >= 0) Refresh(collider._slot);
}

void PhysicsWorld::Register(Rigidbody& body) {
  if (body._registered && body._world == this) return;
  body._world = this;
  body._registered = true;
  InsertBody(_bodies, &body);
  // Room for every registered body in both lists, so that KinematicChanged and QueueMove need not
  // allocate for one later.
  Reserve(_dynamic, _bodies.size());
  Reserve(_moving, _bodies.size());
  if (!body._isKinematic) InsertBody(_dynamic, &body);
  // A target set before the body was registered is queued here, or no step would pick it up.
  if (body._hasTargetPosition || body._hasTargetRotation) InsertBody(_moving, &body);
  // Colliders below it that were static or belonged to a body higher up are its now.
  _subtree.clear();
  body.gameObject().GetComponentsInChildren<Collider>(_subtree, false);
  // Each collider is resolved afresh instead of simply being given this body, because another body
  // nearer to it keeps its own colliders.
  for (Collider* c : _subtree)
    if (c->_world == this && c->_slot >= 0) Attach(c->_slot, ResolveBody(*c));
  _subtree.clear();
}

void PhysicsWorld::Unregister(Rigidbody& body) {
  if (!body._registered || body._world != this) return;
  // Cleared before the colliders are reattached: ResolveBody then passes over this body and finds
  // one higher up, or none.
  body._registered = false;
  EraseBody(_bodies, &body);
  EraseBody(_dynamic, &body);
  EraseBody(_moving, &body);
  body._hasTargetPosition = body._hasTargetRotation = false;
  // Works on a copy, since Attach removes slots from body._slots while the loop runs.
  _reattach.assign(body._slots.begin(), body._slots.end());
  for (int slot : _reattach) Attach(slot, ResolveBody(*_proxies[static_cast<std::size_t>(slot)].collider));
  _reattach.clear();
}

void PhysicsWorld::Forget(Collider& collider) { ForgetParticipant(&collider); }
void PhysicsWorld::Forget(Rigidbody& body) { ForgetParticipant(&body); }

// Only bodies in _dynamic are advanced and separated. A kinematic one leaves that list but still
// stands as an obstacle to the others in Advance.
void PhysicsWorld::KinematicChanged(Rigidbody& body) {
  if (body._isKinematic)
    EraseBody(_dynamic, &body);
  else
    InsertBody(_dynamic, &body);
}

// The targets stay on the body until ApplyRequestedMoves reads them at the next step; asking twice
// lists the body once.
void PhysicsWorld::QueueMove(Rigidbody& body) { InsertBody(_moving, &body); }

void PhysicsWorld::ConfigureGrid(const BroadphaseGrid::Settings& settings) {
  _grid.Configure(settings);
  _grid.ReserveEntries(_proxies.size());
  for (std::size_t i = 0; i < _proxies.size(); ++i) {
    Proxy& p = _proxies[i];
    // The old entry describes cells of the former layout, so Place starts from a blank one. Free
    // slots get a blank entry too but are not filed.
    p.entry = BroadphaseGrid::Entry{};
    p.offGrid = false;
    if (p.collider) _grid.Place(static_cast<int>(i), p.box, KindOf(i), p.entry);
  }
}

// ---------------------------------------------------------------- search helpers

template <class F>
void PhysicsWorld::Gather(const Aabb& box, std::uint64_t kinds, F&& accept, std::vector<int>& out) {
  // An entry that spans four cells is visited four times; the stamp lets only the first visit
  // through. Raising the number makes all older stamps stale without clearing them. The counter is
  // shared with SearchFrom and Raycast, so accept must not start another search. The results come
  // in grid order, and callers that need a fixed order use SortById.
  const std::uint32_t stamp = ++_stamp;
  _grid.ForEachNear(box, kinds, [&](int slot) {
    Hot& h = _hot[static_cast<std::size_t>(slot)];
    if (h.stamp == stamp) return;
    h.stamp = stamp;
    if (h.box.Intersects(box) && accept(slot)) out.push_back(slot);
  });
}

// Packs id and slot into one integer, id in the upper half, so a plain sort orders by id and the
// lower half gives the slot back: id 5 in slot 2 becomes (5 << 32) | 2, and the mask returns 2.
void PhysicsWorld::SortById(std::vector<int>& slots) {
  if (slots.size() < 2) return;
  _order.clear();
  for (int slot : slots)
    _order.push_back(
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(_proxies[static_cast<std::size_t>(slot)].id)) << 32) |
        static_cast<std::uint32_t>(slot));
  std::sort(_order.begin(), _order.end());
  for (std::size_t i = 0; i < slots.size(); ++i) slots[i] = static_cast<int>(_order[i] & 0xffffffffu);
}

// ---------------------------------------------------------------- step

void PhysicsWorld::Step(float dt) {
  if (_delivering) {  // a listener cannot step the world it is called from
    Log::Warning("PhysicsWorld:: Step called from a physics callback; ignored");
    return;
  }
  // Comes before the sync, so that kinematic bodies already stand at their targets when the
  // dynamic ones are pushed out of them.
  ApplyRequestedMoves();
  SyncProxies(true);
  // Advance and SeparateDynamicBodies both add to this list and FindPairs reads it, so it is
  // emptied just once, ahead of them.
  _pushed.clear();
  for (Rigidbody* body : _dynamic) Advance(*body, dt);
  SeparateDynamicBodies();
  FindPairs();
  Diff();
  Deliver();
}

void PhysicsWorld::ApplyRequestedMoves() {
  for (Rigidbody* body : _moving) {
    Transform& t = body->transform();
    if (body->_hasTargetRotation && body->_hasTargetPosition)
      t.SetPositionAndRotation(body->_targetPosition, body->_targetRotation);
    else if (body->_hasTargetRotation)
      t.SetRotation(body->_targetRotation);
    else if (body->_hasTargetPosition)
      t.SetPosition(body->_targetPosition);
    body->_hasTargetPosition = body->_hasTargetRotation = false;
  }
  _moving.clear();
}

// Moves only the transform. The proxies still hold the old shapes, so the caller has to place them
// again before the next test.
void PhysicsWorld::Push(Rigidbody& body, const Vector3& delta) {
  Transform& t = body.transform();
  t.SetPosition(t.position() + delta);
}

// Turns the body, then carries it along its velocity in sub-steps, pushing it out of static and
// kinematic colliders after each one. Its proxies, grid entries and change bits are brought up to
// date at the end.
void PhysicsWorld::Advance(Rigidbody& body, float dt) {
  Transform& t = body.transform();
  bool turned = false;
  if (!body._freezeRotation) {
    const float rate = glm::length(body._angularVelocity);
    if (rate > 0.f) {
      // Angular velocity (0, 2, 0) with dt 0.02 turns by 0.04 radians about y. Multiplying from
      // the left makes the axis a world axis, and normalising stops rounding errors from building
      // up over many steps.
      t.SetRotation(glm::normalize(AngleAxisRad(rate * dt, body._angularVelocity / rate) * t.rotation()));
      turned = true;
    }
  }
  // The boxes and thicknesses read below must be those of the turned shapes.
  if (turned) RefreshBody(body, false);

  _solid.clear();
  float thickness = std::numeric_limits<float>::infinity();
  Aabb sweep;
  std::uint64_t meets = 0;  // the solid colliders its solid ones meet
  for (int slot : body._slots) {
    if (_tags[static_cast<std::size_t>(slot)].trigger) continue;
    const Proxy& p = _proxies[static_cast<std::size_t>(slot)];
    // _solid is still empty at the first solid collider, so sweep starts from that box rather than
    // from an unset one.
    sweep = _solid.empty() ? p.box : sweep.Union(p.box);
    meets |= SolidsMet(_tags[static_cast<std::size_t>(slot)].layer);
    thickness = std::min(thickness, p.shape.Thickness());
    _solid.push_back(slot);
  }
  const float travel = glm::length(body._velocity) * dt;
  // With triggers alone, or no colliders, nothing can stop the body, so it goes the whole way at
  // once.
  if (_solid.empty()) {
    if (travel > 0.f) t.SetPosition(t.position() + body._velocity * dt);
    RefreshBody(body, true);
    return;
  }

  // Short enough sub-steps that no solid part moves more than half its
  // thickness at once, so nothing thin is passed through.
  int substeps = 1;
  // Travel 1 with thickness 0.5 gives ceil(1 / 0.25) = 4 sub-steps. The upper clamp bounds the
  // cost for very fast bodies. A thickness of zero keeps a single step and avoids the division.
  if (travel > 0.f && thickness > 0.f)
    substeps = std::clamp(static_cast<int>(std::ceil(travel / (0.5f * thickness))), 1, kMaxSubsteps);

  // What cannot give way: static colliders and kinematic bodies. Dynamic
  // bodies meet once all have moved (SeparateDynamicBodies).
  _candidates.clear();
  // One search serves all sub-steps: the box is widened by the whole travel on every side, and
  // RemoveInto can only shorten the velocity, so motion alone does not carry the body further.
  Gather(
      sweep.Expanded(travel + kContactOffset), meets,
      [&](int slot) {
        const Tag& c = _tags[static_cast<std::size_t>(slot)];
        return c.body != &body && !c.trigger && (!c.body || c.body->_isKinematic);
      },
      _candidates);
  // Each push changes what the next test sees, so the order affects the result; creation order
  // makes it independent of the grid.
  SortById(_candidates);

  const float h = dt / static_cast<float>(substeps);
  for (int s = 0; s < substeps; ++s) {
    // Worked out anew in each sub-step, because a push in the one before may have taken part of
    // the velocity away.
    const Vector3 move = body._velocity * h;
    if (move != Vec3::zero) {
      t.SetPosition(t.position() + move);
      PlaceSolids();
    }
    // A push out of one collider can lead into another, as in a corner, so the tests are repeated
    // until a round needs no push, four rounds at most.
    for (int iteration = 0; iteration < 4; ++iteration) {
      bool pushed = false;
      for (int cs : _candidates) {
        const Proxy& c = _proxies[static_cast<std::size_t>(cs)];
        const int layerC = _tags[static_cast<std::size_t>(cs)].layer;
        for (int ps : _solid) {
          const Proxy& p = _proxies[static_cast<std::size_t>(ps)];
          // The candidates were gathered for the layers of all the solid parts together, so this
          // one part's layer still has to be checked.
          if (!Meet(_tags[static_cast<std::size_t>(ps)].layer, layerC) || !p.box.Intersects(c.box)) continue;
          const ShapeContact sc = WorldShape::Separation(p.shape, c.shape);
          if (sc.separation > 0.f) continue;
          // Noted even when the shapes merely touch. After a push, rounding can leave a tiny gap,
          // and SearchFrom uses this key to count the pair as touching all the same. The same key
          // may be added several times; FindPairs removes the repeats.
          _pushed.push_back(KeyOf(p.id, c.id));
          if (sc.separation == 0.f) continue;
          Push(body, sc.normal * -sc.separation);
          RemoveInto(body._velocity, sc.normal);
          // p refers to the proxy itself, so the tests that follow see the pushed shape.
          PlaceSolids();
          pushed = true;
        }
      }
      if (!pushed) break;
    }
  }
  RefreshBody(body, true);
}

void PhysicsWorld::SeparateDynamicBodies() {
  // Each pair of dynamic bodies shares the way out, half each, from the
  // positions all of them reached this step. They are few: sweep their boxes
  // along x instead of searching the grid.
  _dynamicSolids.clear();
  for (Rigidbody* body : _dynamic) {
    for (int slot : body->_slots)
      if (!_tags[static_cast<std::size_t>(slot)].trigger) _dynamicSolids.push_back(slot);
  }
  if (_dynamicSolids.size() < 2) return;
  // Sorted by left edge, so the inner loop below can stop at the first box that starts beyond a's
  // right edge: if a spans x from 0 to 1 and the next starts at 1.5, all later ones start there or
  // further on.
  std::sort(_dynamicSolids.begin(), _dynamicSolids.end(), [&](int x, int y) {
    const Proxy& a = _proxies[static_cast<std::size_t>(x)];
    const Proxy& b = _proxies[static_cast<std::size_t>(y)];
    return a.box.min.x != b.box.min.x ? a.box.min.x < b.box.min.x : a.id < b.id;
  });
  _dynamicPairs.clear();
  for (std::size_t i = 0; i < _dynamicSolids.size(); ++i) {
    const Proxy& a = _proxies[static_cast<std::size_t>(_dynamicSolids[i])];
    for (std::size_t j = i + 1; j < _dynamicSolids.size(); ++j) {
      const Proxy& b = _proxies[static_cast<std::size_t>(_dynamicSolids[j])];
      if (b.box.min.x > a.box.max.x) break;
      if (a.body == b.body || !a.box.Intersects(b.box) ||
          !Meet(_tags[static_cast<std::size_t>(_dynamicSolids[i])].layer,
                _tags[static_cast<std::size_t>(_dynamicSolids[j])].layer))
        continue;
      // Resolve in the order of the bodies, then of the colliders.
      const bool aFirst = a.body->GetInstanceID() < b.body->GetInstanceID() || (a.body == b.body && a.id < b.id);
      _dynamicPairs.push_back(aFirst ? std::make_pair(_dynamicSolids[i], _dynamicSolids[j])
                                     : std::make_pair(_dynamicSolids[j], _dynamicSolids[i]));
    }
  }
  // Ordered by body and collider ids, so the outcome does not depend on who happens to stand
  // further left.
  std::sort(_dynamicPairs.begin(), _dynamicPairs.end(), [&](const auto& x, const auto& y) {
    const Proxy& xa = _proxies[static_cast<std::size_t>(x.first)];
    const Proxy& ya = _proxies[static_cast<std::size_t>(y.first)];
    if (xa.body != ya.body) return xa.body->GetInstanceID() < ya.body->GetInstanceID();
    if (xa.id != ya.id) return xa.id < ya.id;
    return _proxies[static_cast<std::size_t>(x.second)].id < _proxies[static_cast<std::size_t>(y.second)].id;
  });
  for (const auto& [ps, cs] : _dynamicPairs) {
    const Proxy& p = _proxies[static_cast<std::size_t>(ps)];
    const Proxy& c = _proxies[static_cast<std::size_t>(cs)];
    // Measured again here, since earlier pairs in this loop may have moved either body and cleared
    // the overlap found by the boxes.
    const ShapeContact sc = WorldShape::Separation(p.shape, c.shape);
    if (sc.separation > 0.f) continue;
    _pushed.push_back(KeyOf(p.id, c.id));
    if (sc.separation == 0.f) continue;
    Rigidbody& body = *p.body;
    Rigidbody& other = *c.body;
    // At separation -0.2 the body moves 0.1 along the normal and the other 0.1 against it, which
    // together clear the depth.
    Push(body, sc.normal * (-sc.separation * 0.5f));
    Push(other, sc.normal * (sc.separation * 0.5f));
    RemoveInto(body._velocity, sc.normal);
    RemoveInto(other._velocity, -sc.normal);
    // Both are placed again at once, because later pairs may involve either of them.
    RefreshBody(body, true);
    RefreshBody(other, true);
  }
}

// A pair whose two proxies are settled (nothing of theirs changed since the
// last search) and which is a trigger pair comes out as it did then: it is
// carried over. Every other pair is searched for: from each unsettled proxy,
// and, for solid contacts (which also depend on this step's pushes), from
// each settled solid collider of a body.
void PhysicsWorld::FindPairs() {
  _found.clear();
  // SearchFrom looks keys up by binary search, so the list must be sorted.
  std::sort(_pushed.begin(), _pushed.end());
  _pushed.erase(std::unique(_pushed.begin(), _pushed.end()), _pushed.end());
  // Raising the number settles every slot not marked for this search, with no flags to clear.
  const std::uint32_t search = ++_search;
  if (_searchAll)
    for (Tag& t : _tags) t.unsettled = search;
  _searchAll = false;

  // A collider that left its slot, or a new one in it, leaves the slot
  // unsettled for this search, so a settled slot still holds the collider the
  // pair was found with. The carried pairs keep their order.
  auto settled = [&](int slot) { return _tags[static_cast<std::size_t>(slot)].unsettled != search; };
  for (const Pair& pair : _pairs)
    if (pair.trigger && settled(pair.slotA) && settled(pair.slotB)) _found.push_back(pair);

  // Each pair is found once, whatever the order of the searches.
  _fresh.clear();
  // Settled triggers and settled static solids start no search of their own: their unchanged
  // trigger pairs were carried over, and any other pair is found from its unsettled side or from
  // the body's solid collider.
  for (std::size_t slot = 0; slot < _tags.size(); ++slot) {
    const Tag& t = _tags[slot];
    if (!t.live) continue;
    if (t.unsettled == search)
      SearchFrom(slot, false);
    else if (t.body && !t.trigger)
      SearchFrom(slot, true);
  }
  std::sort(_fresh.begin(), _fresh.end(), [](const Pair& x, const Pair& y) { return PairLess(x, y); });
  _merged.clear();
  // The carried pairs are a subset of the sorted _pairs and _fresh has just been sorted, so a
  // merge is enough to give Diff a sorted list.
  std::merge(_found.begin(), _found.end(), _fresh.begin(), _fresh.end(), std::back_inserter(_merged),
             [](const Pair& x, const Pair& y) { return PairLess(x, y); });
  _found.swap(_merged);
}

// The pairs of one proxy. An unsettled one meets every proxy (another
// unsettled one only when that has the higher id, which then does not look
// back); a settled one meets only settled solid colliders (those of another
// body only when they have the higher id).
void PhysicsWorld::SearchFrom(std::size_t ps, bool settled) {
  // Tells whether this pair was a solid contact after the last step; _pairs still holds that
  // state, as Diff swaps it only later.
  auto wasSolidContact = [&](std::uint64_t key) {
    Pair probe;
    probe.key = key;
    probe.trigger = false;
    return std::binary_search(_pairs.begin(), _pairs.end(), probe, &PairLess);
  };
  const std::uint32_t search = _search;
  Proxy& p = _proxies[ps];
  const Tag& tp = _tags[ps];
  const int layerP = tp.layer;
  const bool triggerP = tp.trigger;
  const Aabb near = p.box.Expanded(kContactOffset);
  const std::uint32_t stamp = ++_stamp;
  // Stamping itself first keeps the proxy from meeting itself.
  _hot[ps].stamp = stamp;
  _grid.ForEachNear(near, settled ? SolidsMet(layerP) : AllMet(layerP), [&](int cs) {
    Hot& h = _hot[static_cast<std::size_t>(cs)];
    if (h.stamp == stamp) return;
    h.stamp = stamp;
    if (!near.Intersects(h.box)) return;
    const Tag& t = _tags[static_cast<std::size_t>(cs)];
    if (t.body == p.body) return;  // one body, or no body on either side
    if (settled) {
      // Each rejected pair is found from the other end: an unsettled proxy searches for itself,
      // and so does a settled solid collider of a body. With ids 4 and 9 on two bodies, only 4
      // reports the pair. Static colliders do not search when settled, so they are accepted
      // whatever their id.
      if (t.unsettled == search || t.trigger || (t.body && t.id < p.id)) return;
    } else if (t.unsettled == search && t.id < p.id) {
      return;
    }
    if (!Meet(layerP, t.layer)) return;
    const Proxy& c = _proxies[static_cast<std::size_t>(cs)];
    const bool trigger = triggerP || t.trigger;
    // The lower id is always A, whichever side the search began from. This matches KeyOf and fixes
    // the normal's direction: out of B towards A.
    const Proxy& A = p.id < c.id ? p : c;
    const Proxy& B = p.id < c.id ? c : p;
    const std::uint64_t key = KeyOf(A.id, B.id);
    ShapeContact sc;  // triggers carry no contact
    if (trigger) {
      if (!WorldShape::Overlaps(A.shape, B.shape)) return;
    } else {
      sc = WorldShape::Separation(A.shape, B.shape);
      bool touching = sc.separation <= 0.f;
      // A small gap counts as touching only if the pair was pushed apart in this step or was in
      // contact after the last one. A resting body therefore does not flicker between enter and
      // exit, and one that merely passes close by does not enter.
      if (!touching && sc.separation <= kContactOffset)
        touching = std::binary_search(_pushed.begin(), _pushed.end(), key) || wasSolidContact(key);
      if (!touching) return;
    }
    Pair pair;
    pair.key = key;
    pair.a = A.collider;
    pair.b = B.collider;
    pair.bodyA = A.body;
    pair.bodyB = B.body;
    pair.slotA = p.id < c.id ? static_cast<int>(ps) : cs;
    pair.slotB = p.id < c.id ? cs : static_cast<int>(ps);
    pair.trigger = trigger;
    pair.contact = sc;
    _fresh.push_back(pair);
  });
}

// An event for each pair of `from` that `other` (sorted alike) lacks or holds
// between other bodies.
void PhysicsWorld::AppendUnmatched(const std::vector<Pair>& from, const std::vector<Pair>& other, bool enter) {
  // Both lists are sorted, so j only moves forward and one pass is enough. With keys 3 and 5
  // against 3 and 7, 3 is matched, then j moves on to 7 and 5 gets an event. A pair whose bodies
  // changed fails in both of Diff's calls and so yields an exit and an enter.
  std::size_t j = 0;
  for (const Pair& pair : from) {
    while (j < other.size() && PairLess(other[j], pair)) ++j;
    if (j == other.size() || PairLess(pair, other[j]) || !SameBodies(pair, other[j]))
      _events.push_back({pair, enter, false});
  }
}

void PhysicsWorld::Diff() {
  // Ended pairs first (in pair order), then new ones, so that a body that
  // moved from one volume to another leaves before it enters.
  AppendUnmatched(_pairs, _found, false);
  AppendUnmatched(_found, _pairs, true);
  // Done before any callback runs, so that ForgetParticipant works on the new state while events
  // are delivered.
  _pairs.swap(_found);
}

// ---------------------------------------------------------------- callbacks

void PhysicsWorld::Deliver() {
  // While set, Step refuses to run and ForgetParticipant also goes through the events still
  // waiting.
  _delivering = true;
  for (_cursor = 0; _cursor < _events.size(); ++_cursor) {
    if (_events[_cursor].done) continue;
    _events[_cursor].done = true;
    const Event e = _events[_cursor];  // the buffer may change while it is delivered
    DeliverOne(e);
  }
  _events.clear();
  _cursor = 0;
  _delivering = false;
}

void PhysicsWorld::DeliverOne(const Event& e) {
  // Linked in front of any round already running, since a callback that destroys something can
  // lead back here through ForgetParticipant.
  Delivery d{&e.pair, true, _deliveries};
  _deliveries = &d;
  const Pair& p = e.pair;
  for (int side = 0; side < 2 && d.valid; ++side) {
    Collider* self = side == 0 ? p.a : p.b;
    Collider* other = side == 0 ? p.b : p.a;
    Rigidbody* selfBody = side == 0 ? p.bodyA : p.bodyB;
    Rigidbody* otherBody = side == 0 ? p.bodyB : p.bodyA;
    Collision collision;
    if (!p.trigger) {
      collision.collider = other;
      collision.rigidbody = otherBody;
      // Read at delivery, so these are the velocities after the solver took out the inward part,
      // together with changes made by earlier callbacks.
      collision.relativeVelocity =
          (otherBody ? otherBody->_velocity : Vec3::zero) - (selfBody ? selfBody->_velocity : Vec3::zero);
      if (e.enter) {
        collision.contactCount = 1;
        ContactPoint& cp = collision.contacts[0];
        cp.point = p.contact.point;
        // The stored normal points towards a, so b hears it reversed.
        cp.normal = side == 0 ? p.contact.normal : -p.contact.normal;
        cp.separation = p.contact.separation;
        cp.thisCollider = self;
        cp.otherCollider = other;
      }
    }
    // The collider's object and its body's object both hear the event; when they are the same
    // object it hears it once.
    GameObject* receivers[2] = {&self->gameObject(), selfBody ? &selfBody->gameObject() : nullptr};
    if (receivers[1] == receivers[0]) receivers[1] = nullptr;
    for (GameObject* go : receivers) {
      if (!go || !d.valid) continue;
      // Every condition is checked again on each turn, since a callback may destroy or deactivate
      // the object or change its components. An index is used because a growing component list
      // would invalidate an iterator.
      for (std::size_t k = 0; d.valid && !go->IsDestroyed() && go->activeInHierarchy() && k < go->components().size();
           ++k) {
        Component* c = go->components()[k].get();
        if (c->IsDestroyed()) continue;
        if (p.trigger) {
          if (e.enter)
            c->OnTriggerEnter(*other);
          else
            c->OnTriggerExit(*other);
        } else {
          if (e.enter)
            c->OnCollisionEnter(collision);
          else
            c->OnCollisionExit(collision);
        }
      }
    }
  }
  _deliveries = d.outer;
}

void PhysicsWorld::ForgetParticipant(const void* who) {
  // A collider or body is about to be freed: nothing may refer to it after
  // this, so its pairs end now, while it can still be named in the exits.
  for (Delivery* d = _deliveries; d; d = d->outer)
    if (Involves(*d->pair, who)) d->valid = false;
  // Waiting events that name the participant are settled now: exits are delivered early, while
  // enters are dropped together with their pair, so that nobody hears an exit without having heard
  // the enter.
  if (_delivering) {
    for (std::size_t i = _cursor + 1; i < _events.size(); ++i) {
      if (_events[i].done || !Involves(_events[i].pair, who)) continue;
      _events[i].done = true;
      const Event e = _events[i];
      if (e.enter) {
        // Never announced: it goes without a word.
        auto it = std::lower_bound(_pairs.begin(), _pairs.end(), e.pair, &PairLess);
        if (it != _pairs.end() && !PairLess(e.pair, *it) && SameBodies(*it, e.pair)) {
          // The other collider may live on and still overlap something here; unless it is
          // unsettled, a removed trigger pair would not be searched for again.
          Unsettle(*it);
          _pairs.erase(it);
        }
      } else {
        DeliverOne(e);
      }
    }
  }
  // Starts from the beginning each time, because the callbacks in DeliverOne may themselves erase
  // pairs and invalidate iterators.
  for (;;) {
    auto it = std::find_if(_pairs.begin(), _pairs.end(), [&](const Pair& p) { return Involves(p, who); });
    if (it == _pairs.end()) break;
    const Event e{*it, false, true};
    Unsettle(*it);
    // Erased before delivery, so a nested call for the same participant does not find the pair and
    // report its end twice.
    _pairs.erase(it);
    DeliverOne(e);
  }
}

void PhysicsWorld::PurgeSilently(const void* who) {
  for (Delivery* d = _deliveries; d; d = d->outer)
    if (Involves(*d->pair, who)) d->valid = false;
  // Events are marked done rather than erased, since Deliver may be walking the buffer by index.
  for (auto& e : _events)
    if (Involves(e.pair, who)) e.done = true;
  for (const Pair& p : _pairs)
    if (Involves(p, who)) Unsettle(p);
  _pairs.erase(std::remove_if(_pairs.begin(), _pairs.end(), [&](const Pair& p) { return Involves(p, who); }),
               _pairs.end());
}

// ---------------------------------------------------------------- queries

namespace {
bool InMask(int mask, int layer) { return LayerMask::Contains(mask, layer); }
}  // namespace

int PhysicsWorld::OverlapSphere(const Vector3& centre, float radius, std::span<Collider*> results, int layerMask) {
  // Written as a negated comparison so that a NaN radius is refused as well; a radius of zero is
  // accepted.
  if (results.empty() || !(radius >= 0.f)) return 0;
  const WorldShape q = WorldShape::Sphere(centre, radius);
  _hits.clear();
  Gather(
      q.Bounds(), BroadphaseGrid::kAnyKind,
      [&](int slot) {
        const Proxy& c = _proxies[static_cast<std::size_t>(slot)];
        return InMask(layerMask, c.Layer()) && WorldShape::Overlaps(c.shape, q);
      },
      _hits);
  // All hits are collected and sorted before the cut, so a short buffer receives the oldest
  // colliders and not the first ones the grid came upon.
  SortById(_hits);
  const std::size_t n = std::min(_hits.size(), results.size());
  for (std::size_t i = 0; i < n; ++i) results[i] = _proxies[static_cast<std::size_t>(_hits[i])].collider;
  return static_cast<int>(n);
}

int PhysicsWorld::OverlapBox(const Vector3& centre, const Vector3& halfExtents, const Quaternion& orientation,
                             std::span<Collider*> results, int layerMask) {
  if (results.empty()) return 0;
  // The caller's quaternion need not have unit length; it is normalised here.
  const WorldShape q = WorldShape::Box(centre, glm::normalize(orientation), halfExtents);
  _hits.clear();
  Gather(
      q.Bounds(), BroadphaseGrid::kAnyKind,
      [&](int slot) {
        const Proxy& c = _proxies[static_cast<std::size_t>(slot)];
        return InMask(layerMask, c.Layer()) && WorldShape::Overlaps(c.shape, q);
      },
      _hits);
  SortById(_hits);
  const std::size_t n = std::min(_hits.size(), results.size());
  for (std::size_t i = 0; i < n; ++i) results[i] = _proxies[static_cast<std::size_t>(_hits[i])].collider;
  return static_cast<int>(n);
}

int PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                          std::span<RaycastHit> results, int layerMask) {
  const float len = glm::length(direction);
  if (results.empty() || !(len > 1e-12f) || !(maxDistance >= 0.f)) return 0;
  // With a unit direction the distances are world lengths: direction (0, 0, 5) with maxDistance 10
  // reaches 10 units, not 50. The check above keeps out near-zero and NaN lengths before this
  // division.
  const Vector3 dir = direction / len;
  _rayHits.clear();
  const std::uint32_t stamp = ++_stamp;
  _grid.ForEachAlong(origin, dir, maxDistance, [&](int slot) {
    Hot& h = _hot[static_cast<std::size_t>(slot)];
    if (h.stamp == stamp) return;
    h.stamp = stamp;
    // The box test is the cheapest, so it comes before the proxy is read and the exact shape is
    // tested.
    if (!h.box.HitBySegment(origin, dir, maxDistance)) return;
    const Proxy& c = _proxies[static_cast<std::size_t>(slot)];
    if (!InMask(layerMask, c.Layer())) return;
    RaycastHit hit;
    if (!c.shape.Raycast(origin, dir, maxDistance, hit.distance, hit.normal)) return;
    hit.collider = c.collider;
    hit.point = origin + dir * hit.distance;
    _rayHits.push_back(hit);
  });
  std::sort(_rayHits.begin(), _rayHits.end(), [](const RaycastHit& x, const RaycastHit& y) {
    if (x.distance != y.distance) return x.distance < y.distance;
    return x.collider->GetInstanceID() < y.collider->GetInstanceID();
  });
  // Cut after sorting, so a buffer of two keeps the two nearest of five hits.
  const std::size_t n = std::min(_rayHits.size(), results.size());
  for (std::size_t i = 0; i < n; ++i) results[i] = _rayHits[i];
  return static_cast<int>(n);
}

bool PhysicsWorld::RaycastNearest(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                                  int layerMask) {
  RaycastHit best;
  // A buffer of one receives the nearest hit, since Raycast sorts before it cuts. On a miss the
  // caller's hit stays as it was.
  if (Raycast(origin, direction, maxDistance, std::span<RaycastHit>(&best, 1), layerMask) == 0) return false;
  hit = best;
  return true;
}

}  // namespace Platform
