#pragma once
#include "framework/pooling/IGenericPoolElement.h"
#include "platform/core/Behaviour.h"

namespace Pooling {

// Base for pooled components: keeps the pool flags, answers the scene
// accessors and takes the element out of its pool when the engine destroys
// it. Subclasses write Commission, Decommission and IsAvailable; one that
// overrides OnDestroy calls this one too.
class PooledBehaviour : public Platform::Behaviour, public IGenericPoolElement {
 public:
  DASHERS_COMPONENT(PooledBehaviour, Platform::Behaviour, IGenericPoolElement)
  int PoolRef() const override { return _poolRef; }
  void SetPoolRef(int value) override { _poolRef = value; }
  bool IsCommissioned() const override { return _isCommissioned; }
  void SetIsCommissioned(bool value) override { _isCommissioned = value; }
  bool UsesAutoPool() const override { return _usesAutoPool; }
  void SetUsesAutoPool(bool value) override { _usesAutoPool = value; }
  void OnDestroyed() override;

  Platform::GameObject& gameObject() const override { return Platform::Behaviour::gameObject(); }
  Platform::Transform& transform() const override { return Platform::Behaviour::transform(); }

 protected:
  void OnDestroy() override { OnDestroyed(); }

 private:
  int _poolRef = 0;
  bool _isCommissioned = false;
  bool _usesAutoPool = false;
};

}  // namespace Pooling
