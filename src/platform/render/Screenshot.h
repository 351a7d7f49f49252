#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

// PNG files of pictures read back from the GPU.
class Screenshot {
 public:
  // `rgba` holds rows bottom first, as GL reads them; the file is top first.
  static bool SavePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height);
};

}  // namespace Platform
