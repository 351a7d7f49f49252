/*
 * Routes requests and returns to per-template pools. A request finds or creates the pool, takes a
 * waiting element or instantiates one, then places and commissions it. A return goes by the
 * identity stored in the element's PoolRef, so no template is needed. The pools are owned by one
 * list, and two maps index the same objects by template and by identity.
 */
#include "framework/pooling/GenericPooler.h"

#include <stdexcept>
#include <string>

#include "framework/pooling/PoolingExt.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"

namespace Pooling {

void GenericPooler::AfterCreated() { PoolingExt::UseForExtensions(this); }

IGenericPoolElement* GenericPooler::InstantiateFromPool(const Platform::Template* poolTemplate,
                                                        const Placement& placement) {
  IGenericPoolElement* element = TakeFromPool(poolTemplate);
  if (!element) return nullptr;
  ApplyPlacement(element->transform(), placement);
  // The flag is raised before Commission runs, because Decommission does nothing on an element not
  // marked commissioned; one that ends itself during Commission can then still go back.
  element->SetIsCommissioned(true);
  element->Commission();
  return element;
}

void GenericPooler::ApplyPlacement(Platform::Transform& transform, const Placement& placement) {
  // Parenting comes first because it can move the object when worldPositionStays is false; the
  // world position and rotation set afterwards then hold.
  if (placement.hasParent) transform.SetParent(placement.parent, placement.worldPositionStays);
  if (placement.hasPosition && placement.hasRotation)
    transform.SetPositionAndRotation(placement.position, placement.rotation);
  else if (placement.hasPosition)
    transform.SetPosition(placement.position);
  else if (placement.hasRotation)
    transform.SetRotation(placement.rotation);
}

IGenericPoolElement* GenericPooler::TakeFromPool(const Platform::Template* poolTemplate) {
  if (!poolTemplate) throw std::invalid_argument("GenericPooler:: No template given to the pool");
  GenericPool* pool = FindPool(poolTemplate);
  if (!pool) pool = &InstantiatePool(poolTemplate);
  return ObtainElement(*pool);
}

IGenericPoolElement* GenericPooler::ObtainElement(GenericPool& pool) {
  if (pool.HasAvailableElements()) return pool.PoolFirst();
  // There is no upper limit: an empty pool grows by one element per request.
  return InstantiateNew(pool);
}

IGenericPoolElement* GenericPooler::InstantiateNew(GenericPool& pool) {
  Platform::GameObject& made = gameObject().scene().Instantiate(*pool.Template, pool.Parent, false);
  IGenericPoolElement* element = made.GetComponent<IGenericPoolElement>();
  // The root is preferred and children are only a fallback. InitializeObjects is stricter and
  // accepts an element on the root alone.
  if (!element) element = made.GetComponentInChildren<IGenericPoolElement>(true);
  if (!element) {
    Platform::Log::Error("GenericPooler:: Template " + pool.Template->name() +
                         " carries no pool element; the object stays untracked");
    return nullptr;
  }
  // A new element goes straight to the in-use set, since it is about to be handed out. Its PoolRef
  // is set before the hook below sees it.
  pool.AddToPool(element);
  OnInstantiatePostProcess(*element);
  return element;
}

void GenericPooler::OnInstantiatePostProcess(IGenericPoolElement&) {}

GenericPool& GenericPooler::InstantiatePool(const Platform::Template* poolTemplate) {
  Platform::GameObject& container = gameObject().scene().CreateGameObject(poolTemplate->name() + " Pool");
  container.transform().SetParent(&transform(), true);
  // Each pool is allocated separately, so the raw pointers in both maps stay valid when the list
  // grows. TakeFromPool and InitializeObjects call this only after FindPool finds nothing; a
  // second pool for a template would replace the first in PoolerLibrary.
  _pools.push_back(std::make_unique<GenericPool>(poolTemplate, &container.transform()));
  GenericPool& pool = *_pools.back();
  PoolerLibrary[poolTemplate] = &pool;
  HashReference[pool.Identity()] = &pool;
  return pool;
}

void GenericPooler::SustainPool(const Platform::Template* poolTemplate, int count,
                                const Platform::Vector3& preWarmPosition, bool isAuto) {
  GenericPool* pool = FindPool(poolTemplate);
  if (!pool) {
    InitializeObjects(poolTemplate, count, preWarmPosition, isAuto);
    return;
  }
  // Only waiting elements count, not those in use: with a target of 5, 3 available creates 2 more
  // and 8 available destroys 3. A target of 0 leaves an existing pool as it is, because TrimTo
  // ignores counts below 1.
  int available = pool->AvailableElementsCount();
  if (available == count) return;
  if (available > count)
    pool->TrimTo(count);
  else
    InitializeObjects(poolTemplate, count - available, preWarmPosition, isAuto);
}

void GenericPooler::InitializeObjects(const Platform::Template* poolTemplate, int count,
                                      const Platform::Vector3& preWarmPosition, bool isAuto) {
  if (!poolTemplate) throw std::invalid_argument("GenericPooler:: No template given to the pool");
  GenericPool* pool = FindPool(poolTemplate);
  if (!pool) pool = &InstantiatePool(poolTemplate);
  const int identity = pool->Identity();
  // Room is reserved up front for the whole batch: 4 existing elements and a count of 6 reserve
  // 10. A negative count adds nothing, and the loop does not run.
  const std::size_t total = static_cast<std::size_t>(pool->GetTotalObjectCount() + (count > 0 ? count : 0));
  pool->Reserve(total);
  Platform::Scene& scene = gameObject().scene();
  for (int i = 0; i < count; ++i) {
    Platform::GameObject& made = scene.Instantiate(*poolTemplate);
    made.SetActive(false);
    made.transform().SetPosition(preWarmPosition);
    auto* element = made.GetComponent<IGenericPoolElement>();
    if (!element) {
      // Parked objects must be reachable through their root; nothing to track.
      Platform::Log::Error("GenericPooler:: Template " + poolTemplate->name() +
                           " has no pool element on its root; cannot pre-create it");
      Platform::Scene::Destroy(&made);
      // The remaining copies would come from the same template, so the batch stops here.
      return;
    }
    element->SetIsCommissioned(false);
    element->SetUsesAutoPool(isAuto);
    // The identity and the auto flag must be set before the return below, which depends on them to
    // find the right pooler and pool.
    element->SetPoolRef(identity);
    PoolingExt::ReturnToPool(element);
  }
}

void GenericPooler::ReturnToPool(IGenericPoolElement* element) {
  if (!element) return;
  GenericPool* pool = FindPoolByIdentity(element->PoolRef());
  if (!pool) return;  // not one of ours: ignored, as removal does
  // Moved back under the container with its world position kept, so an element does not stay
  // attached to the parent it was handed out to.
  element->transform().SetParent(pool->Parent, true);
  pool->ReturnToPool(element);
}

void GenericPooler::RemoveFromPool(IGenericPoolElement* element) {
  if (!element) return;
  if (GenericPool* pool = FindPoolByIdentity(element->PoolRef())) pool->RemoveFromPool(element);
}

void GenericPooler::ForceDecommissionAll() {
  // Walked by index because Decommission runs element code; if that requests a new template, the
  // list grows and iterators would be invalidated.
  for (std::size_t i = 0; i < _pools.size(); ++i) _pools[i]->ForceDecommissionAll();
}

int GenericPooler::GetTotalObjectCount(const Platform::Template* poolTemplate) const {
  const GenericPool* pool = FindPool(poolTemplate);
  return pool ? pool->GetTotalObjectCount() : 0;
}

GenericPool* GenericPooler::FindPool(const Platform::Template* poolTemplate) const {
  auto it = PoolerLibrary.find(poolTemplate);
  return it == PoolerLibrary.end() ? nullptr : it->second;
}

GenericPool* GenericPooler::FindPoolByIdentity(int identity) const {
  auto it = HashReference.find(identity);
  return it == HashReference.end() ? nullptr : it->second;
}

}  // namespace Pooling
