/*
 * Keeps a template's elements in two ordered sets and moves them between available and in use.
 * PoolFirst hands out from the front of the available set, and ReturnToPool appends at its end.
 * Removed entries stay as holes until Insert compacts the set, and a cursor spares PoolFirst from
 * rescanning them.
 */
#include "framework/pooling/GenericPool.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/host/Engine.h"

namespace Pooling {
namespace {
// Counting starts at 1 because a PoolRef of 0 marks an element no pool has taken.
int g_nextIdentity = 1;
const bool kReset = Platform::Engine::RegisterReset(&GenericPool::ResetIdentities);
}  // namespace

void GenericPool::ResetIdentities() { g_nextIdentity = 1; }

GenericPool::GenericPool(const Platform::Template* poolTemplate, Platform::Transform* parent)
    : Parent(parent), Template(poolTemplate), _identity(g_nextIdentity++) {}

namespace {
// Removals leave holes; they are closed once they outnumber the elements, so
// the item list stays bounded and walking it stays cheap.
std::size_t ItemRoomFor(std::size_t elements) { return elements * 2 + 16; }
}  // namespace

void GenericPool::Insert(ElementSet& set, IGenericPoolElement* element) {
  // With 3 elements the limit is 3 * 2 + 16 = 22 items, holes included; reaching it triggers
  // compaction before the insert.
  if (set.items().size() >= ItemRoomFor(set.size())) {
    set.Compact();
    // Compaction shifts elements to the front, so an old cursor would skip live ones.
    if (&set == &AvailableElements) _firstAvailable = 0;
  }
  set.Insert(element);
}

void GenericPool::Reserve(std::size_t elements) {
  // Either set may come to hold every element, holes included.
  if (elements <= _reserved) return;
  _reserved = elements;
  InUseElements.Reserve(ItemRoomFor(elements) + 1);
  AvailableElements.Reserve(ItemRoomFor(elements) + 1);
  if (Parent) Parent->ReserveChildren(elements);
}

IGenericPoolElement* GenericPool::PoolFirst() {
  const auto& items = AvailableElements.items();
  while (_firstAvailable < items.size() && !items[_firstAvailable]) ++_firstAvailable;
  if (_firstAvailable >= items.size()) return nullptr;
  // The cursor steps past the slot before Remove turns it into a hole, which keeps everything
  // before the cursor empty.
  IGenericPoolElement* first = items[_firstAvailable++];
  AvailableElements.Remove(first);
  Insert(InUseElements, first);
  return first;
}

void GenericPool::TrimTo(int count) {
  if (count < 1) return;
  _elementBuffer.clear();
  AvailableElements.ForEach([this](IGenericPoolElement* e) { _elementBuffer.push_back(e); });
  for (std::size_t i = static_cast<std::size_t>(count); i < _elementBuffer.size(); ++i) {
    IGenericPoolElement* e = _elementBuffer[i];
    // Untracked before destruction, so neither set is left pointing at a destroyed element.
    AvailableElements.Remove(e);
    InUseElements.Remove(e);
    Platform::Scene::Destroy(&e->gameObject());
  }
  _elementBuffer.clear();
}

void GenericPool::AddToPool(IGenericPoolElement* element) {
  if (!element) return;
  // A pool that outgrows its room grows it ahead, together with the new
  // element, so handing out and taking back never allocate.
  const auto total = static_cast<std::size_t>(GetTotalObjectCount()) + 1;
  // Doubling makes growth rare: from an empty pool, the first element reserves 2, the third 6 and
  // the seventh 14.
  if (total > _reserved) Reserve(total * 2);
  element->SetPoolRef(_identity);
  Insert(InUseElements, element);
}

void GenericPool::ReturnToPool(IGenericPoolElement* element) {
  if (!element) return;
  // A repeated return keeps the element's place in the queue. An element in neither set is
  // accepted too, and becomes available.
  if (!AvailableElements.Contains(element)) Insert(AvailableElements, element);
  InUseElements.Remove(element);
  element->SetIsCommissioned(false);
}

void GenericPool::RemoveFromPool(IGenericPoolElement* element) {
  AvailableElements.Remove(element);
  InUseElements.Remove(element);
}

void GenericPool::ForceDecommissionAll() {
  _elementBuffer.clear();
  // Works from a copy because Decommission can lead back to ReturnToPool, which removes from the
  // in-use set.
  InUseElements.ForEach([this](IGenericPoolElement* e) { _elementBuffer.push_back(e); });
  for (std::size_t i = 0; i < _elementBuffer.size(); ++i) _elementBuffer[i]->Decommission();
  InUseElements.Clear();
  _elementBuffer.clear();
}

}  // namespace Pooling
