/*
 * Holds process-wide settings in one function-local static, which is built on first use and so is
 * ready even for callers running during static initialization. Reset restores the frame rate to 60
 * and vSync to off but carries the data path over.
 */
#include "platform/app/Application.h"

#include "platform/host/Engine.h"

namespace Platform {
namespace {
struct State {
  std::string dataPath = ".";
  int targetFrameRate = 60;
  bool vSync = false;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

const std::string& Application::persistentDataPath() { return S().dataPath; }
void Application::SetPersistentDataPath(std::string path) { S().dataPath = std::move(path); }
int Application::targetFrameRate() { return S().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }
bool Application::vSync() { return S().vSync; }
void Application::SetVSync(bool on) { S().vSync = on; }
void Application::Reset() {
  std::string keep = S().dataPath;  // the data directory is chosen by the process, not per engine
  S() = State{};
  S().dataPath = keep;
}

}  // namespace Platform
