/*
 * Keeps the templates in one process-wide map sorted by name, reached through Library(). Find
 * reports a missing name as null, and Get turns that null into an exception.
 */
#include "platform/core/TemplateLibrary.h"

#include <map>
#include <memory>
#include <stdexcept>

namespace Platform {
namespace {
std::map<std::string, std::unique_ptr<Template>>& Library() {
  static std::map<std::string, std::unique_ptr<Template>> library;
  return library;
}
}  // namespace

const Template& TemplateLibrary::Register(const std::string& name, Template::Builder builder) {
  auto& lib = Library();
  auto it = lib.find(name);
  // Assigning into the existing object keeps its address, so references handed out earlier see the
  // new recipe. Storing a new pointer here would leave them dangling.
  if (it != lib.end()) {
    *it->second = Template(name, std::move(builder));
    return *it->second;
  }
  auto& slot = lib[name];
  slot = std::make_unique<Template>(name, std::move(builder));
  return *slot;
}

const Template* TemplateLibrary::Find(const std::string& name) {
  auto& lib = Library();
  auto it = lib.find(name);
  return it == lib.end() ? nullptr : it->second.get();
}

const Template& TemplateLibrary::Get(const std::string& name) {
  if (const Template* t = Find(name)) return *t;
  throw std::out_of_range("TemplateLibrary:: No template named " + name);
}

std::vector<std::string> TemplateLibrary::Names() {
  std::vector<std::string> names;
  for (auto& [name, _] : Library()) names.push_back(name);
  return names;
}

void TemplateLibrary::Reset() { Library().clear(); }

}  // namespace Platform
