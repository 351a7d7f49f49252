/*
 * Gives the pooling tests a scene with a generic and an auto pooler, a template that builds
 * probes, and shortcuts for requesting them and inspecting their pools.
 */
#pragma once
#include "PoolProbe.h"
#include "framework/pooling/AutoPooler.h"
#include "framework/pooling/GenericPooler.h"
#include "framework/pooling/PoolingExt.h"
#include "platform/core/Template.h"
#include "platform/core/TemplateLibrary.h"
#include "support/EngineFixture.h"

namespace PoolingTests {

// A scene with both poolers registered and a probe template.
class PoolingFixture : public TestSupport::EngineFixture {
 protected:
  PoolingFixture() {
    // Both records are static and outlive a test, so they are cleared before anything is built.
    Probe::built = 0;
    Probe::decommissionLog.clear();
    generic = &Make("Generic Pooler").AddComponent<Pooling::GenericPooler>();
    autoPooler = &Make("Auto Pooler").AddComponent<Pooling::AutoPooler>();
    probe = MakeTemplate("probe");
  }

  static const Platform::Template* MakeTemplate(const std::string& name) {
    return &Platform::TemplateLibrary::Register(name, [](Platform::GameObject& root) {
      root.AddComponent<Probe>();
      // Counts constructions, not hand-outs, so recycling leaves it unchanged.
      ++Probe::built;
    });
  }

  Probe* Take() { return Pooling::PoolingExt::Pool<Probe>(probe); }
  Pooling::GenericPool& PoolOf(const Platform::Template* t, Pooling::GenericPooler* pooler = nullptr) {
    // The pool must already exist: FindPool gives null before a template's first use, and the
    // result is dereferenced unchecked.
    return *(pooler ? pooler : generic)->FindPool(t);
  }

  Pooling::GenericPooler* generic = nullptr;
  Pooling::AutoPooler* autoPooler = nullptr;
  const Platform::Template* probe = nullptr;
};

}  // namespace PoolingTests
