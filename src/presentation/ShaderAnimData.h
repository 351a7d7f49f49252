#pragma once
#include <string>
#include <utility>

namespace Presentation {

// One clip baked into the animation texture: its row and its length.
class ShaderAnimData {
 public:
  ShaderAnimData() = default;
  ShaderAnimData(std::string name, int texIndex, float length)
      : _name(std::move(name)), _texIndex(texIndex), _length(length) {}

  const std::string& name() const { return _name; }
  int TexIndex() const { return _texIndex; }
  float Length() const { return _length; }

 private:
  std::string _name;
  int _texIndex = 0;
  float _length = 1.f;
};

}  // namespace Presentation
