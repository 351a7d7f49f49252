/*
 * Holds a name and raw template pointers, both moved in by the constructor and handed out through
 * const getters; the templates are not owned here and must outlive the list.
 */
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace Platform {
class Template;
}

namespace Data::Levels {

// A data asset listing templates (a level's food kinds).
class TemplateList {
 public:
  TemplateList() = default;
  TemplateList(std::string name, std::vector<const Platform::Template*> templates)
      : _name(std::move(name)), _templates(std::move(templates)) {}

  const std::string& name() const { return _name; }
  const std::vector<const Platform::Template*>& Templates() const { return _templates; }

 private:
  std::string _name;
  std::vector<const Platform::Template*> _templates;
};

}  // namespace Data::Levels
