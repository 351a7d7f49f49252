/*
 * Gives each settings test its own temporary data directory, a booted engine and a headless host,
 * and undoes this in reverse order afterwards. The data path is process-wide state, so the
 * constructor saves the old value and the destructor puts it back.
 */
#include "SettingsTestSupport.h"

#include <atomic>
#include <fstream>

#include "platform/app/Application.h"
#include "platform/core/Scene.h"
#include "support/ProcessToken.h"

namespace SettingsTests {

SettingsFixture::SettingsFixture() {
  // Together with the process token, the counter keeps fixtures of one process and of parallel
  // processes in separate directories.
  static std::atomic<int> serial{0};
  dir = std::filesystem::temp_directory_path() /
        ("dashers_settings_" + TestSupport::ProcessToken() + "_" + std::to_string(serial++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  _previousDataPath = Platform::Application::persistentDataPath();
  // Set before Boot, so that nothing during start-up uses the previous directory.
  Platform::Application::SetPersistentDataPath(dir.string());
  engine = std::make_unique<Platform::Engine>();
  engine->Boot();
  host = std::make_unique<Platform::HeadlessHost>(*engine);
}

SettingsFixture::~SettingsFixture() {
  // The host was built on a reference to the engine, so it has to go first.
  host.reset();
  engine.reset();
  Platform::Application::SetPersistentDataPath(_previousDataPath);
  std::error_code ec;
  // The error_code overload does not throw on a failed delete; an exception leaving a destructor
  // would end the process.
  std::filesystem::remove_all(dir, ec);
}

void SettingsFixture::WriteText(const std::string& fileName, const std::string& text) const {
  // The temporary stream closes at the end of the statement, so the text is on disk when the
  // function returns.
  std::ofstream(dir / fileName, std::ios::binary | std::ios::trunc) << text;
}

void SettingsFixture::WriteRemote(const std::string& json) const { WriteText("remote_config.json", json); }

Platform::GameObject& SettingsFixture::MakeInactive(const char* name) {
  auto& go = engine->scene().CreateGameObject(name);
  go.SetActive(false);
  return go;
}

std::filesystem::path AssetPath(const std::string& relative) {
  return std::filesystem::path(DASHERS_SOURCE_DIR) / "assets" / relative;
}

}  // namespace SettingsTests
