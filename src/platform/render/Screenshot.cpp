/*
 * Turns a bottom-first RGBA buffer into a PNG on disk, creating the parent folder first. An empty
 * size, a buffer too small for it or a failed write is logged and returned as false.
 */
#include "platform/render/Screenshot.h"

#include <stb_image_write.h>
#include <filesystem>

#include "platform/log/Log.h"

namespace Platform {

bool Screenshot::SavePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height) {
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u) {
    Log::Error("Screenshot:: no picture to save to " + path);
    return false;
  }
  std::error_code ec;
  const auto dir = std::filesystem::path(path).parent_path();
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  // The flip flag is global to stb_image_write, so it goes back to 0 before the result is checked.
  stbi_flip_vertically_on_write(1);
  const int ok = stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4);
  stbi_flip_vertically_on_write(0);
  if (!ok) {
    Log::Error("Screenshot:: could not write " + path);
    return false;
  }
  return true;
}

}  // namespace Platform
