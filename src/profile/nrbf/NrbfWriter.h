#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "profile/nrbf/NrbfTypes.h"

namespace Profile::Nrbf {

// Appends MS-NRBF records to a byte buffer. It knows the record layouts only;
// which records make up a graph, and their ids, is the caller's business.
class NrbfWriter {
 public:
  explicit NrbfWriter(std::vector<std::uint8_t>& out) : _out(out) {}

  void Header(std::int32_t rootId, std::int32_t headerId = -1, std::int32_t major = 1, std::int32_t minor = 0);
  void Library(std::int32_t libraryId, std::string_view name);
  void ClassWithMembersAndTypes(std::int32_t objectId, std::string_view name, std::span<const MemberDecl> members,
                                std::int32_t libraryId);
  void SystemClassWithMembersAndTypes(std::int32_t objectId, std::string_view name,
                                      std::span<const MemberDecl> members);
  void ClassWithId(std::int32_t objectId, std::int32_t metadataId);
  void ObjectString(std::int32_t objectId, std::string_view value);
  void MemberReference(std::int32_t idRef);
  void ObjectNull();
  // A run of null elements of an array; uses the one-byte form when it fits.
  void NullMultiple(std::int32_t count);
  // A one-dimensional BinaryArray header; the elements follow.
  void BinaryArraySingle(std::int32_t objectId, std::int32_t length, const MemberType& elementType);
  // Array headers; the caller writes the elements (raw values for primitives, records otherwise).
  void ArraySinglePrimitive(std::int32_t objectId, std::int32_t length, PrimitiveType type);
  void ArraySingleObject(std::int32_t objectId, std::int32_t length);
  void ArraySingleString(std::int32_t objectId, std::int32_t length);
  // A boxed primitive in an object-typed slot; the raw value follows.
  void MemberPrimitiveTyped(PrimitiveType type);
  void MessageEnd();

  // Raw values.
  void Record(RecordType type) { Byte(static_cast<std::uint8_t>(type)); }
  void Byte(std::uint8_t v) { _out.push_back(v); }
  void Boolean(bool v) { Byte(v ? 1 : 0); }
  void Int16(std::int16_t v) { Raw(static_cast<std::uint64_t>(static_cast<std::uint16_t>(v)), 2); }
  void Int32(std::int32_t v) { Raw(static_cast<std::uint64_t>(static_cast<std::uint32_t>(v)), 4); }
  void Int64(std::int64_t v) { Raw(static_cast<std::uint64_t>(v), 8); }
  void Single(float v);
  void Double(double v);
  // Length-prefixed UTF-8 text (7-bit encoded length).
  void String(std::string_view v);

 private:
  void Raw(std::uint64_t bits, int bytes);
  void ClassInfo(std::int32_t objectId, std::string_view name, std::span<const MemberDecl> members);
  void MemberTypeInfo(std::span<const MemberDecl> members);
  void AdditionalInfo(const MemberType& type);
  std::vector<std::uint8_t>& _out;
};

}  // namespace Profile::Nrbf
