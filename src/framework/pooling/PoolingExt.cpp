/*
 * Routes pooled-object calls to the poolers and pre-warmer registered through UseForExtensions,
 * held as weak references in one shared state. Returning, removing and decommissioning do nothing
 * when the pooler they need is absent. Sustaining a pool or adding a pre-warm entry throws
 * instead, so registration has to come first.
 */
#include "framework/pooling/PoolingExt.h"

#include <stdexcept>
#include <string>

#include "framework/pooling/PoolData.h"
#include "framework/pooling/PoolingPreWarmer.h"
#include "platform/core/Weak.h"
#include "platform/host/Engine.h"

namespace Pooling {
namespace {

struct State {
  bool shouldPreloadOverTime = false;
  Platform::Weak<Pooling::AutoPooler> autoPooler;
  Platform::Weak<Pooling::GenericPooler> genericPooler;
  Platform::Weak<PoolingPreWarmer> poolPreWarmer;
};

State& S() {
  static State s;
  return s;
}

const bool kExtReset = Platform::Engine::RegisterReset(&PoolingExt::Reset);

// The flag is read at the moment of the call, so an element has to keep the UsesAutoPool value of
// the pooler that holds it. Null when that pooler is gone or was never registered.
Pooling::GenericPooler* PoolerFor(const IGenericPoolElement& element) {
  if (element.UsesAutoPool()) return S().autoPooler.Get();
  return S().genericPooler.Get();
}

}  // namespace

void PoolingExt::Reset() { S() = State{}; }

// Passing "a generic pooler" gives "PoolingExt:: used before a generic pooler registered", so
// callers supply the article too.
void PoolingExt::ThrowUnregistered(const char* what) {
  throw std::logic_error(std::string("PoolingExt:: used before ") + what + " registered");
}

void PoolingExt::ReturnToPool(IGenericPoolElement* element) {
  if (!element) return;
  if (Pooling::GenericPooler* pooler = PoolerFor(*element)) pooler->ReturnToPool(element);
}

void PoolingExt::RemoveFromPool(IGenericPoolElement* element) {
  if (!element) return;
  if (Pooling::GenericPooler* pooler = PoolerFor(*element)) pooler->RemoveFromPool(element);
}

void PoolingExt::ForceDecommissionAll() {
  if (Pooling::GenericPooler* pooler = GenericPooler()) pooler->ForceDecommissionAll();
}

void PoolingExt::SustainPool(const Platform::Template* poolTemplate, int count,
                             const Platform::Vector3& preWarmPosition) {
  Require(GenericPooler(), "a generic pooler").SustainPool(poolTemplate, count, preWarmPosition, false);
}

void PoolingExt::SustainAutoPool(const Platform::Template* poolTemplate, int count,
                                 const Platform::Vector3& preWarmPosition) {
  Require(AutoPooler(), "an auto pooler").SustainPool(poolTemplate, count, preWarmPosition, true);
}

// The braces fill PoolData in field order: template, count, pooler type. AddEntryAuto goes to the
// same pre-warmer and differs only in that last tag.
void PoolingExt::AddEntryGeneric(const Platform::Template* poolTemplate, int count) {
  Require(PoolPreWarmer(), "a pre-warmer").AddPrewarmEntry(PoolData{poolTemplate, count, PoolType::GenericPooler});
}

void PoolingExt::AddEntryAuto(const Platform::Template* poolTemplate, int count) {
  Require(PoolPreWarmer(), "a pre-warmer").AddPrewarmEntry(PoolData{poolTemplate, count, PoolType::AutoPooler});
}

// A later registration replaces the earlier one, and the weak reference does not keep the object
// alive.
void PoolingExt::UseForExtensions(Pooling::GenericPooler* pooler) { S().genericPooler = pooler; }
void PoolingExt::UseForExtensions(Pooling::AutoPooler* pooler) { S().autoPooler = pooler; }
void PoolingExt::UseForExtensions(PoolingPreWarmer* preWarmer) { S().poolPreWarmer = preWarmer; }

Pooling::AutoPooler* PoolingExt::AutoPooler() { return S().autoPooler.Get(); }
Pooling::GenericPooler* PoolingExt::GenericPooler() { return S().genericPooler.Get(); }
PoolingPreWarmer* PoolingExt::PoolPreWarmer() { return S().poolPreWarmer.Get(); }
bool PoolingExt::ShouldPreloadOverTime() { return S().shouldPreloadOverTime; }
void PoolingExt::SetShouldPreloadOverTime(bool value) { S().shouldPreloadOverTime = value; }

}  // namespace Pooling
