#pragma once
#include <string_view>

namespace Platform {

// Shader property names ("_Color", "_TexIndex"...) as small integer ids, so
// per-frame property writes never hash strings.
class ShaderProperty {
 public:
  static int PropertyToID(std::string_view name);
  static std::string_view NameOf(int id);
};

}  // namespace Platform
