/*
 * Converts a colour to four named floats and back. Both directions use the same name constants,
 * and a missing component ends in the NrbfError of GetSingle.
 */
#include "profile/surrogates/ColorSerializationSurrogate.h"

namespace Profile::Surrogates {

// The call order fixes the member order; reading goes by name.
void ColorSerializationSurrogate::GetObjectData(const Platform::Color& color, Nrbf::SerializationInfo& info) const {
  info.AddValue(R, color.r);
  info.AddValue(G, color.g);
  info.AddValue(B, color.b);
  info.AddValue(A, color.a);
}

Platform::Color ColorSerializationSurrogate::SetObjectData(const Nrbf::SerializationInfo& info) const {
  return Platform::Color(info.GetSingle(R), info.GetSingle(G), info.GetSingle(B), info.GetSingle(A));
}

}  // namespace Profile::Surrogates
