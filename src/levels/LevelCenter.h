#pragma once
#include "levels/LevelElement.h"
#include "platform/host/Engine.h"

namespace Levels {

// The level's centre element. When enabled it publishes where the level is
// and how large its square is; both are zero until a level has set them.
class LevelCenter : public LevelElement {
 public:
  DASHERS_COMPONENT(LevelCenter, LevelElement)
  float _levelSize = 100.f;

  void Commission() override;

  static Platform::Vector3 Pos() { return _pos; }
  static float LevelSize() { return _size; }
  static void Reset() {
    _pos = Platform::Vector3(0.f);
    _size = 0.f;
  }

 protected:
  void OnEnable() override;

 private:
  void Publish();

  static inline Platform::Vector3 _pos{0.f};
  static inline float _size = 0.f;
  static inline const bool _resetRegistered = Platform::Engine::RegisterReset(&LevelCenter::Reset);
};

}  // namespace Levels
