#pragma once
#include <vector>

#include "framework/pooling/GenericPooler.h"

namespace Platform {
class Routine;
class Template;
}  // namespace Platform

namespace Pooling {

// A pooler that also reclaims the elements that report themselves finished
// (IsAvailable), checking every MoveBackToPoolEachX seconds of fixed steps.
class AutoPooler : public GenericPooler {
 public:
  DASHERS_COMPONENT(AutoPooler, GenericPooler)
  // The sound player's template; read by the sound code when it auto-pools.
  const Platform::Template* AudioObjectTemplate = nullptr;
  float MoveBackToPoolEachX = 5.f;

  float Timer() const { return _timer; }

 protected:
  void AfterCreated() override;
  void Start() override;
  void OnInstantiatePostProcess(IGenericPoolElement& element) override;

 private:
  Platform::Routine ReclaimRoutine();
  void ReclaimFinished();

  float _timer = 0.f;
  std::vector<IGenericPoolElement*> _cache;
};

}  // namespace Pooling
