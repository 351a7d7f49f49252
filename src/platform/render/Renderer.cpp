#include "platform/render/Renderer.h"

#include "platform/core/Transform.h"
#include "platform/host/Engine.h"

namespace Platform {
namespace {
std::vector<Renderer*>& List() {
  static std::vector<Renderer*> list;
  return list;
}
const bool g_registered = Engine::RegisterReset([] { List().clear(); });
}  // namespace

Renderer::~Renderer() { Unlist(); }

const std::vector<Renderer*>& Renderer::All() { return List(); }

Bounds Renderer::worldBounds() const { return Bounds(transform().position(), Vec3::zero); }

void Renderer::OnEnable() {
  if (_listIndex >= 0) return;
  _listIndex = static_cast<int>(List().size());
  List().push_back(this);
}

void Renderer::OnDisable() {
  Unlist();
  _isVisible = false;
}

void Renderer::Unlist() {
  if (_listIndex < 0) return;
  auto& list = List();
  // Keep enabling order: later renderers move up by one.
  const auto at = static_cast<std::size_t>(_listIndex);
  if (at < list.size() && list[at] == this) {
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
    for (std::size_t i = at; i < list.size(); ++i) list[i]->_listIndex = static_cast<int>(i);
  }
  _listIndex = -1;
}

}  // namespace Platform
