/*
 * Runs a fixed-step routine that periodically collects in-use elements reporting IsAvailable and
 * decommissions them. Elements made on demand are flagged for auto pooling in the post-process
 * hook.
 */
#include "framework/pooling/AutoPooler.h"

#include <exception>
#include <string>

#include "framework/pooling/PoolingExt.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/routines/Awaitables.h"

namespace Pooling {

void AutoPooler::AfterCreated() { PoolingExt::UseForExtensions(this); }

void AutoPooler::Start() { StartRoutine(ReclaimRoutine(), Platform::RoutinePhase::Fixed); }

void AutoPooler::OnInstantiatePostProcess(IGenericPoolElement& element) { element.SetUsesAutoPool(true); }

Platform::Routine AutoPooler::ReclaimRoutine() {
  while (true) {
    co_await Platform::NextFixedStep{};
    // Checked after the wait, because the pooler may have been disabled or destroyed while the
    // routine was suspended.
    if (IsDestroyed() || !isActiveAndEnabled()) co_return;
    _timer += Platform::Time::fixedDeltaTime();
    if (_timer >= MoveBackToPoolEachX) {
      ReclaimFinished();
      _timer = 0.f;
    }
  }
}

void AutoPooler::ReclaimFinished() {
  try {
    for (const auto& pool : Pools())
      pool->InUseElements.ForEach([this](IGenericPoolElement* e) {
        if (e->IsAvailable()) _cache.push_back(e);
      });
    // Decommissioning waits until the walk is over, since an element handing itself back changes
    // the in-use set being walked. If one throws, those after it stay in use for a later check.
    for (std::size_t i = 0; i < _cache.size(); ++i) _cache[i]->Decommission();
  } catch (const std::exception& ex) {
    Platform::Log::Error(name() + " Internal object error thrown: " + ex.what());
  } catch (...) {
    // Whatever an element throws, reclaiming must go on at the next check.
    Platform::Log::Error(name() + " Internal object error thrown: unknown error");
  }
  _cache.clear();
}

}  // namespace Pooling
