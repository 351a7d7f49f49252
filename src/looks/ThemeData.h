/*
 * Holds the parts of one theme, filled through setters and read through const getters. Materials
 * are shared, so one lives on for as long as some holder keeps it, while the background template
 * is a raw pointer that the theme does not own. The look of the level text is spread over a
 * colour, a material and a font outline, each set separately.
 */
#pragma once
#include <memory>
#include <string>
#include <utility>

#include "platform/core/Math.h"
#include "platform/ui/FontMaterial.h"

namespace Platform {
// Declarations are enough here, since the class only stores pointers to these types.
class Material;
class Template;
}  // namespace Platform

namespace Data {

// The look of a whole level: sky, ground, a background decoration and the
// lobby's level label.
class ThemeData {
 public:
  ThemeData() = default;
  explicit ThemeData(std::string id) : _id(std::move(id)) {}

  const std::string& name() const { return _id; }
  const std::string& Id() const { return _id; }
  const std::shared_ptr<Platform::Material>& Skybox() const { return _skybox; }
  const Platform::Template* BackgroundTemplate() const { return _backgroundTemplate; }
  const std::shared_ptr<Platform::Material>& GroundMaterial() const { return _groundMaterial; }
  const Platform::Color& LevelTextColor() const { return _levelTextColor; }
  const std::shared_ptr<Platform::Material>& LevelTextMaterial() const { return _levelTextMaterial; }
  // The label's outline as text draws it (its colour is the material's).
  const Platform::FontMaterial& LevelTextFont() const { return _levelTextFont; }

  void SetSkybox(std::shared_ptr<Platform::Material> m) { _skybox = std::move(m); }
  void SetBackgroundTemplate(const Platform::Template* t) { _backgroundTemplate = t; }
  void SetGroundMaterial(std::shared_ptr<Platform::Material> m) { _groundMaterial = std::move(m); }
  void SetLevelTextColor(const Platform::Color& c) { _levelTextColor = c; }
  void SetLevelTextMaterial(std::shared_ptr<Platform::Material> m) { _levelTextMaterial = std::move(m); }
  // Changes the font outline only. The material has its own colour, so a caller that changes one
  // must set the other to keep them matching.
  void SetLevelTextOutline(const Platform::Color& c) { _levelTextFont.outlineColor = c; }

 private:
  std::string _id;
  std::shared_ptr<Platform::Material> _skybox;
  const Platform::Template* _backgroundTemplate = nullptr;  // may be empty
  std::shared_ptr<Platform::Material> _groundMaterial;
  Platform::Color _levelTextColor{1.f};
  std::shared_ptr<Platform::Material> _levelTextMaterial;
  Platform::FontMaterial _levelTextFont{Platform::Colors::black, 4.f};
};

}  // namespace Data
