#pragma once
#include "platform/core/Math.h"
#include "profile/nrbf/SerializationInfo.h"

namespace Profile::Surrogates {

// Lays out the engine's RGBA colour as four single-precision members.
class ColorSerializationSurrogate final : public Nrbf::ISerializationSurrogate {
 public:
  static constexpr const char* R = "r";
  static constexpr const char* G = "g";
  static constexpr const char* B = "b";
  static constexpr const char* A = "a";
  // Name of the colour type in a stream.
  static constexpr const char* TypeName = "Platform.Color";

  void GetObjectData(const Platform::Color& color, Nrbf::SerializationInfo& info) const;
  Platform::Color SetObjectData(const Nrbf::SerializationInfo& info) const;
};

}  // namespace Profile::Surrogates
