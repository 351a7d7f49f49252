/*
 * Turns each call into the bytes of a record or a raw value and appends them to the caller's
 * buffer, low byte first. A record starts with its tag byte, and its fields follow in the fixed
 * order of the format. Class and array calls write headers only, so the caller must follow them
 * with exactly the members or elements declared. The buffer is the only state: ids, counts and the
 * order of records, Header first and MessageEnd last, rest with the caller.
 */
#include "profile/nrbf/NrbfWriter.h"

#include <cstring>

#include "platform/core/BitCast.h"

namespace Profile::Nrbf {

// Shifting makes the output little-endian whatever the host's byte order: Raw(0x0102, 2) appends
// 02, then 01.
void NrbfWriter::Raw(std::uint64_t bits, int bytes) {
  for (int i = 0; i < bytes; ++i) _out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

// The bit pattern is kept, not the numeric value converted: 1.0f is 0x3F800000 and goes out as 00
// 00 80 3F.
void NrbfWriter::Single(float v) { Raw(Platform::BitCast<std::uint32_t>(v), 4); }
void NrbfWriter::Double(double v) { Raw(Platform::BitCast<std::uint64_t>(v), 8); }

void NrbfWriter::String(std::string_view v) {
  auto n = static_cast<std::uint32_t>(v.size());
  // Seven bits go into each byte, lowest group first, with the high bit set while more follow. A
  // length of 300 gives AC 02; an empty string skips the loop and writes a single 00. The length
  // counts bytes, not characters.
  while (n >= 0x80) {
    Byte(static_cast<std::uint8_t>(n | 0x80));
    n >>= 7;
  }
  Byte(static_cast<std::uint8_t>(n));
  _out.insert(_out.end(), v.begin(), v.end());
}

void NrbfWriter::Header(std::int32_t rootId, std::int32_t headerId, std::int32_t major, std::int32_t minor) {
  Record(RecordType::SerializedStreamHeader);
  Int32(rootId);
  Int32(headerId);
  Int32(major);
  Int32(minor);
}

void NrbfWriter::Library(std::int32_t libraryId, std::string_view name) {
  Record(RecordType::BinaryLibrary);
  Int32(libraryId);
  String(name);
}

void NrbfWriter::ClassInfo(std::int32_t objectId, std::string_view name, std::span<const MemberDecl> members) {
  Int32(objectId);
  String(name);
  Int32(static_cast<std::int32_t>(members.size()));
  for (const auto& m : members) String(m.name);
}

// String, Object, ObjectArray and StringArray have no extra data, so they must add no bytes here.
void NrbfWriter::AdditionalInfo(const MemberType& type) {
  switch (type.binaryType) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray: Byte(static_cast<std::uint8_t>(type.primitive)); break;
    case BinaryType::SystemClass: String(type.className); break;
    case BinaryType::Class:
      String(type.className);
      Int32(type.libraryId);
      break;
    default: break;
  }
}

// The format wants all the tags first and then all the additional infos, so the two loops cannot
// be merged. A Single member followed by a String member gives 00 01, then 0B.
void NrbfWriter::MemberTypeInfo(std::span<const MemberDecl> members) {
  for (const auto& m : members) Byte(static_cast<std::uint8_t>(m.type.binaryType));
  for (const auto& m : members) AdditionalInfo(m.type);
}

void NrbfWriter::ClassWithMembersAndTypes(std::int32_t objectId, std::string_view name,
                                          std::span<const MemberDecl> members, std::int32_t libraryId) {
  Record(RecordType::ClassWithMembersAndTypes);
  ClassInfo(objectId, name, members);
  MemberTypeInfo(members);
  Int32(libraryId);
}

void NrbfWriter::SystemClassWithMembersAndTypes(std::int32_t objectId, std::string_view name,
                                                std::span<const MemberDecl> members) {
  Record(RecordType::SystemClassWithMembersAndTypes);
  ClassInfo(objectId, name, members);
  MemberTypeInfo(members);
}

// The metadata id names an earlier class record whose member names and types apply again, so the
// values that follow must keep that record's order.
void NrbfWriter::ClassWithId(std::int32_t objectId, std::int32_t metadataId) {
  Record(RecordType::ClassWithId);
  Int32(objectId);
  Int32(metadataId);
}

void NrbfWriter::ObjectString(std::int32_t objectId, std::string_view value) {
  Record(RecordType::BinaryObjectString);
  Int32(objectId);
  String(value);
}

void NrbfWriter::MemberReference(std::int32_t idRef) {
  Record(RecordType::MemberReference);
  Int32(idRef);
}

void NrbfWriter::ObjectNull() { Record(RecordType::ObjectNull); }

// Picks the shortest form: 255 nulls become 0D FF, while 256 no longer fits in a byte and becomes
// 0E 00 01 00 00. A count of zero or less writes nothing.
void NrbfWriter::NullMultiple(std::int32_t count) {
  if (count <= 0) return;
  if (count == 1) {
    ObjectNull();
  } else if (count < 256) {
    Record(RecordType::ObjectNullMultiple256);
    Byte(static_cast<std::uint8_t>(count));
  } else {
    Record(RecordType::ObjectNullMultiple);
    Int32(count);
  }
}

void NrbfWriter::BinaryArraySingle(std::int32_t objectId, std::int32_t length, const MemberType& elementType) {
  Record(RecordType::BinaryArray);
  Int32(objectId);
  Byte(static_cast<std::uint8_t>(BinaryArrayType::Single));
  // This is the rank; with one dimension exactly one length follows, and the Single kind has no
  // lower bounds.
  Int32(1);
  Int32(length);
  Byte(static_cast<std::uint8_t>(elementType.binaryType));
  AdditionalInfo(elementType);
}

// The element type is stated once in the header, so the elements carry no tags of their own.
void NrbfWriter::ArraySinglePrimitive(std::int32_t objectId, std::int32_t length, PrimitiveType type) {
  Record(RecordType::ArraySinglePrimitive);
  Int32(objectId);
  Int32(length);
  Byte(static_cast<std::uint8_t>(type));
}

void NrbfWriter::ArraySingleObject(std::int32_t objectId, std::int32_t length) {
  Record(RecordType::ArraySingleObject);
  Int32(objectId);
  Int32(length);
}

void NrbfWriter::ArraySingleString(std::int32_t objectId, std::int32_t length) {
  Record(RecordType::ArraySingleString);
  Int32(objectId);
  Int32(length);
}

void NrbfWriter::MemberPrimitiveTyped(PrimitiveType type) {
  Record(RecordType::MemberPrimitiveTyped);
  Byte(static_cast<std::uint8_t>(type));
}

void NrbfWriter::MessageEnd() { Record(RecordType::MessageEnd); }

}  // namespace Profile::Nrbf
