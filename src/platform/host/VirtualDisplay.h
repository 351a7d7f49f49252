#pragma once
#include <memory>
#include <string>

namespace Platform {

// Makes an X display available for windows and offscreen pictures: the one
// DISPLAY names when SDL can open it, otherwise a private Xvfb server that
// lives as long as this object, and no longer than the thread that acquired
// it (so acquire it on the main thread): it ends with the process however the
// process ends.
class VirtualDisplay {
 public:
  // Null with a reason when no display can be had (no X server, no Xvfb).
  static std::unique_ptr<VirtualDisplay> Acquire(std::string* reason);
  // Before SDL's video starts: with no Wayland display named, SDL is not to
  // try Wayland (whose library prints an error of its own about it) but X11,
  // then its windowless drivers. A driver the user names is left alone.
  static void PickVideoDrivers();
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
