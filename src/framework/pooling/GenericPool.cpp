#include "framework/pooling/GenericPool.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/host/Engine.h"

namespace Pooling {
namespace {
int g_nextIdentity = 1;
const bool kReset = Platform::Engine::RegisterReset(&GenericPool::ResetIdentities);
}  // namespace

void GenericPool::ResetIdentities() { g_nextIdentity = 1; }

GenericPool::GenericPool(const Platform::Template* poolTemplate, Platform::Transform* parent)
    : Parent(parent), Template(poolTemplate), _identity(g_nextIdentity++) {}

void GenericPool::Insert(ElementSet& set, IGenericPoolElement* element) {
  // Removals leave holes; close them once they outnumber the elements, so the
  // item list stays bounded and walking it stays cheap.
  if (set.items().size() >= set.size() * 2 + 16) set.Compact();
  set.Insert(element);
}

IGenericPoolElement* GenericPool::PoolFirst() {
  IGenericPoolElement* first = nullptr;
  for (IGenericPoolElement* e : AvailableElements.items())
    if (e) {
      first = e;
      break;
    }
  if (!first) return nullptr;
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
    AvailableElements.Remove(e);
    InUseElements.Remove(e);
    Platform::Scene::Destroy(&e->gameObject());
  }
  _elementBuffer.clear();
}

void GenericPool::AddToPool(IGenericPoolElement* element) {
  if (!element) return;
  element->SetPoolRef(_identity);
  Insert(InUseElements, element);
}

void GenericPool::ReturnToPool(IGenericPoolElement* element) {
  if (!element) return;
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
  InUseElements.ForEach([this](IGenericPoolElement* e) { _elementBuffer.push_back(e); });
  for (std::size_t i = 0; i < _elementBuffer.size(); ++i) _elementBuffer[i]->Decommission();
  InUseElements.Clear();
  _elementBuffer.clear();
}

}  // namespace Pooling
