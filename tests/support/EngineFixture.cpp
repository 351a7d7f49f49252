#include "support/EngineFixture.h"

#include <filesystem>
#include <string>

#include "platform/app/Application.h"
#include "support/ProcessToken.h"

namespace TestSupport {
namespace {
// Each fixture gets its own empty data folder, so profile and settings files
// never leak between tests (or into the build folder).
std::string FreshDataDirectory() {
  static int counter = 0;
  auto dir = std::filesystem::temp_directory_path() /
             ("dashers-test-" + TestSupport::ProcessToken() + "-" + std::to_string(++counter));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}
}  // namespace

EngineFixture::EngineFixture() {
  dataDirectory = FreshDataDirectory();
  Platform::Application::SetPersistentDataPath(dataDirectory);
  engine = std::make_unique<Platform::Engine>();
  engine->Boot();
  host = std::make_unique<Platform::HeadlessHost>(*engine);
}

EngineFixture::~EngineFixture() {
  host.reset();
  engine.reset();
  std::error_code ec;
  std::filesystem::remove_all(dataDirectory, ec);
}

}  // namespace TestSupport
