/*
 * Gives each distinct name its index in a growing list as id, found by linear search, so an id
 * stays valid because nothing is removed.
 */
#include "platform/render/ShaderProperty.h"

#include <string>
#include <vector>

namespace Platform {
namespace {
std::vector<std::string>& PropertyNames() {
  static std::vector<std::string> names;
  return names;
}
}  // namespace

int ShaderProperty::PropertyToID(std::string_view name) {
  auto& names = PropertyNames();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  names.emplace_back(name);
  return static_cast<int>(names.size() - 1);
}

// An unknown id gives an empty view; use a view before PropertyToID adds names, since growth may
// move the strings.
std::string_view ShaderProperty::NameOf(int id) {
  auto& names = PropertyNames();
  return id >= 0 && static_cast<std::size_t>(id) < names.size() ? std::string_view(names[static_cast<std::size_t>(id)])
                                                                : std::string_view();
}

}  // namespace Platform
