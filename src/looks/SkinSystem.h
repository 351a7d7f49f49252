#pragma once
#include <vector>

#include "platform/core/Behaviour.h"

namespace Skins::Data {
struct Skin;
class SkinsList;
}  // namespace Skins::Data

namespace Skins {

// Deals out skins so that the dashers of a match differ while there are
// enough; a removed dasher's skin becomes available again.
class SkinSystem : public Platform::Behaviour {
 public:
  DASHERS_COMPONENT(SkinSystem, Platform::Behaviour)
  Data::SkinsList* _skins = nullptr;  // editor

  static const std::vector<const Data::Skin*>& AllSkins();
  // The next skin for a spawning dasher.
  static const Data::Skin* GetSkin();
  // A removed dasher's skin goes back (no duplicate check).
  static void OnSkinReleased(const Data::Skin* skin);
  static const std::vector<const Data::Skin*>& AvailableSkins() { return _availableSkins; }
  static void Reset();

 protected:
  void Awake() override;

 private:
  static inline Data::SkinsList* _skinsList = nullptr;
  static inline std::vector<const Data::Skin*> _availableSkins;
  static inline bool _initialized = false;
  static const bool _resetRegistered;
};

}  // namespace Skins
