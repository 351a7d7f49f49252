/*
 * Both lookups scan from the front and return the first match, so a value added twice under one
 * name reads back as the first. Surrogates are kept as plain pointers and must outlive their use
 * through the selector.
 */
#include "profile/nrbf/SerializationInfo.h"

#include "profile/nrbf/NrbfError.h"

namespace Profile::Nrbf {

float SerializationInfo::GetSingle(std::string_view name) const {
  for (const auto& [n, v] : _values)
    if (n == name) return v;
  throw NrbfError("member '" + std::string(name) + "' not found");
}

void SurrogateSelector::AddSurrogate(std::string typeName, StreamingContextStates context,
                                     const ISerializationSurrogate* surrogate) {
  // A type name has one entry; adding it again replaces both context and surrogate.
  for (auto& e : _entries)
    if (e.typeName == typeName) {
      e = {std::move(typeName), context, surrogate};
      return;
    }
  _entries.push_back({std::move(typeName), context, surrogate});
}

const ISerializationSurrogate* SurrogateSelector::GetSurrogate(std::string_view typeName,
                                                               StreamingContextStates context) const {
  // One shared context bit is enough: an entry for File (0x04) matches a request for All (0xFF).
  for (const auto& e : _entries)
    if (e.typeName == typeName && (static_cast<unsigned>(e.context) & static_cast<unsigned>(context)) != 0)
      return e.surrogate;
  return nullptr;
}

}  // namespace Profile::Nrbf
