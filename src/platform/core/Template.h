#pragma once
#include <functional>
#include <string>
#include <utility>

namespace Platform {

class GameObject;

// A named recipe that builds a GameObject hierarchy with its components and
// their configured values (what an editor would author as a prefab).
class Template {
 public:
  using Builder = std::function<void(GameObject& root)>;
  Template(std::string name, Builder builder) : _name(std::move(name)), _builder(std::move(builder)) {}

  const std::string& name() const { return _name; }
  void Build(GameObject& root) const { _builder(root); }

 private:
  std::string _name;
  Builder _builder;
};

}  // namespace Platform
