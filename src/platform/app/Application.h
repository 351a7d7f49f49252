#pragma once
#include <string>

namespace Platform {

// Process-wide application facts: where persistent data lives and the frame
// rate the host paces to.
class Application {
 public:
  static const std::string& persistentDataPath();
  static void SetPersistentDataPath(std::string path);
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  static bool vSync();
  static void SetVSync(bool on);
  static void Reset();
};

}  // namespace Platform
