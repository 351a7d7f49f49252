#pragma once
#include <memory>

#include "platform/core/Math.h"
#include "platform/render/Animator.h"

namespace Platform {

class GameObject;
class Material;
class MeshRenderer;
class Transform;

// The small human figure: a root with a "Model" child (what movers offset),
// under it the posed "Body" and its bones. One MeshRenderer on the root draws
// every part; its "_Color" tints the clothes, head and hands keep a skin tone.
// Feet stand at the root's origin; the figure is about one unit tall.
struct FigureParts {
  Transform* model = nullptr;
  MeshRenderer* renderer = nullptr;
  Animator* animator = nullptr;
  FigureRig rig;
};

class Figure {
 public:
  static constexpr float kHeight = 1.0f;
  static FigureParts Build(GameObject& root, std::shared_ptr<Material> material, const Color& color = Colors::white);
};

}  // namespace Platform
