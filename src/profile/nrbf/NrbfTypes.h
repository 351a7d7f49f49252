#pragma once
#include <cstdint>
#include <string>

// Record and type tags of the .NET Remoting Binary Format (MS-NRBF), the
// layout the .NET binary formatter uses for object graphs.
namespace Profile::Nrbf {

enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
  None = 0,
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

enum class BinaryArrayType : std::uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

// Type of one class member as the stream declares it: the tag plus its
// additional information (primitive kind, or class name and library).
struct MemberType {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::None;  // Primitive and PrimitiveArray
  std::string className;                          // SystemClass and Class
  std::int32_t libraryId = 0;                     // Class

  static MemberType Of(PrimitiveType p) { return {BinaryType::Primitive, p, {}, 0}; }
  static MemberType String() { return {BinaryType::String, PrimitiveType::None, {}, 0}; }
  static MemberType SystemClass(std::string name) {
    return {BinaryType::SystemClass, PrimitiveType::None, std::move(name), 0};
  }
  static MemberType Class(std::string name, std::int32_t library) {
    return {BinaryType::Class, PrimitiveType::None, std::move(name), library};
  }
};

// A member of a class record: its name and declared type.
struct MemberDecl {
  std::string name;
  MemberType type;
};

// Byte size of a primitive in the stream; 0 for the variable-length ones
// (Char, Decimal) and for tags that are not primitives of a value.
int PrimitiveSize(PrimitiveType type);
bool IsValuePrimitive(PrimitiveType type);

}  // namespace Profile::Nrbf
