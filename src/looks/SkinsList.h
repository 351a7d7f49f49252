#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Skins::Data {

struct Skin;

// All skins, plus the one used when nothing else fits. Owns its skins.
class SkinsList {
 public:
  SkinsList();
  ~SkinsList();
  SkinsList(const SkinsList&) = delete;
  SkinsList& operator=(const SkinsList&) = delete;

  const std::string& name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }

  const std::vector<const Skin*>& AllSkins() const { return _skinsList; }
  const Skin* DefaultSkin() const { return _defaultSkin; }
  // The default skin for an empty or unknown id; a later duplicate id wins.
  const Skin* GetSkinById(const std::string& id);
  // The default skin when the list is empty.
  const Skin* GetRandomSkin() const;

  const Skin* Add(std::unique_ptr<Skin> skin);
  // Owned like the listed skins but not part of the list.
  const Skin* SetDefault(std::unique_ptr<Skin> skin);
  void SetDefault(const Skin* listed) { _defaultSkin = listed; }

 private:
  std::string _name;
  const Skin* _defaultSkin = nullptr;
  std::vector<const Skin*> _skinsList;
  std::unordered_map<std::string, const Skin*> _skinsDictionary;  // lookup only
  bool _initialized = false;
  std::vector<std::unique_ptr<Skin>> _owned;
};

}  // namespace Skins::Data
