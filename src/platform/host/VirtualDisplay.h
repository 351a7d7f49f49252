#pragma once
#include <memory>
#include <string>

namespace Platform {

// Makes an X display available for windows and offscreen pictures: the one
// DISPLAY names when SDL can open it, otherwise a private Xvfb server that
// lives as long as this object.
class VirtualDisplay {
 public:
  // Null with a reason when no display can be had (no X server, no Xvfb).
  static std::unique_ptr<VirtualDisplay> Acquire(std::string* reason);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  const std::string& name() const { return _name; }
  bool ownsServer() const { return _pid > 0; }

 private:
  VirtualDisplay() = default;
  std::string _name;
  int _pid = -1;
  std::string _previousDisplay;
  bool _hadDisplay = false;
};

}  // namespace Platform
