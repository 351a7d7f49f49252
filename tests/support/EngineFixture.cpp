#include "support/EngineFixture.h"

namespace TestSupport {

EngineFixture::EngineFixture() {
  engine = std::make_unique<Platform::Engine>();
  engine->Boot();
  host = std::make_unique<Platform::HeadlessHost>(*engine);
}

EngineFixture::~EngineFixture() {
  host.reset();
  engine.reset();
}

}  // namespace TestSupport
