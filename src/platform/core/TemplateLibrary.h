#pragma once
#include <string>
#include <vector>

#include "platform/core/Template.h"

namespace Platform {

// Every template of the game by name. Levels and data assets refer to
// templates by these names; pools key on the Template objects.
class TemplateLibrary {
 public:
  // Registers (or replaces the recipe of) a template; the returned reference
  // stays valid until Reset.
  static const Template& Register(const std::string& name, Template::Builder builder);
  static const Template* Find(const std::string& name);
  // Throws std::out_of_range naming the template when it is missing.
  static const Template& Get(const std::string& name);
  static std::vector<std::string> Names();
  static void Reset();
};

}  // namespace Platform
