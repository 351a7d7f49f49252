/*
 * Turns a byte stream into a Graph in one forward pass, followed by a check of the ids it met.
 * Parse builds a Parser for a single run; Run reads the header, then takes top-level records until
 * the message end. ReadObject picks the layout by record tag, and ReadValueRecord calls it again
 * for records nested in member or element slots, one level deeper. The readers share the cursor
 * _pos, so each must consume exactly its own bytes. References may point forward, so they are
 * queued and checked by Resolve after the last record.
 */
#include "profile/nrbf/NrbfReader.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/BitCast.h"
#include "profile/nrbf/NrbfError.h"

namespace Profile::Nrbf {
namespace {

std::string Hex(unsigned v) {
  static const char* digits = "0123456789abcdef";
  std::string s = "0x";
  s += digits[(v >> 4) & 15];
  s += digits[v & 15];
  return s;
}

// Appends a code point as UTF-8.
void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at p (n bytes available). Returns its length, or
// 0 when it is malformed (overlong, surrogate, out of range, cut short).
std::size_t DecodeUtf8(const std::uint8_t* p, std::size_t n, std::uint32_t& cp) {
  std::uint8_t b = p[0];
  std::size_t len;
  std::uint32_t min;
  if (b < 0x80) {
    cp = b;
    return 1;
  } else if ((b & 0xE0) == 0xC0) {
    // min is the smallest code point that needs this length: C0 80 decodes to 0, which is below
    // 0x80, and is refused as overlong.
    len = 2, cp = b & 0x1F, min = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    len = 3, cp = b & 0x0F, min = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    len = 4, cp = b & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (len > n) return 0;
  for (std::size_t i = 1; i < len; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    // E2 82 AC starts with cp 2, goes to 2 * 64 + 2 = 130 and then to 130 * 64 + 44 = 8364, which
    // is U+20AC.
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

// State of one parse: the cursor, the graph being built and the ids to check at the end. It keeps
// a view of the bytes and a reference to the limits, so both must outlive it. Run is good for one
// call, because it moves the graph out.
class Parser {
 public:
  Parser(std::span<const std::uint8_t> bytes, const NrbfReader::Limits& limits) : _b(bytes), _limits(limits) {}

  Graph Run() {
    if (ReadRecordType() != RecordType::SerializedStreamHeader) Fail("the stream does not start with a header");
    _graph.rootId = I32();
    I32();  // header id
    std::int32_t major = I32(), minor = I32();
    if (major != 1 || minor != 0)
      Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
    for (;;) {
      std::size_t at = _pos;
      RecordType rt = ReadRecordType();
      if (rt == RecordType::MessageEnd) break;
      if (rt == RecordType::BinaryLibrary) {
        ReadLibrary();
        continue;
      }
      if (!IsObjectRecord(rt)) Fail("record " + Hex(static_cast<unsigned>(rt)) + " cannot stand at the top level", at);
      ReadObject(rt, 0);
    }
    if (_pos != _b.size()) Fail(std::to_string(_b.size() - _pos) + " bytes after the message end");
    // Has to wait for the message end, since a record may refer to an object or library that comes
    // later.
    Resolve();
    return std::move(_graph);
  }

 private:
  [[noreturn]] void Fail(const std::string& why) { Fail(why, _pos); }
  [[noreturn]] static void Fail(const std::string& why, std::size_t at) {
    throw NrbfError(why + " (at byte " + std::to_string(at) + ")");
  }

  std::size_t Left() const { return _b.size() - _pos; }
  void Need(std::size_t n) {
    // Compares with what is left instead of adding n to _pos, so a huge n cannot wrap around. _pos
    // never passes the end, which keeps Left from underflowing.
    if (n > Left()) Fail("the stream ends early");
  }

  std::uint8_t U8() {
    Need(1);
    return _b[_pos++];
  }
  std::uint64_t Raw(int bytes) {
    Need(static_cast<std::size_t>(bytes));
    std::uint64_t v = 0;
    // Little-endian: the bytes 2C 01 give 44 + 1 * 256 = 300. The widening cast must come before
    // the shift, which reaches 56 for eight bytes.
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(_b[_pos + i]) << (8 * i);
    _pos += static_cast<std::size_t>(bytes);
    return v;
  }
  std::int32_t I32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(Raw(4))); }

  // A length that must be non-negative and within a limit.
  std::int32_t Count(const char* what, std::int64_t limit) {
    std::int32_t n = I32();
    if (n < 0 || n > limit) Fail(std::string("bad ") + what + " " + std::to_string(n), _pos - 4);
    return n;
  }

  RecordType ReadRecordType() {
    std::size_t at = _pos;
    std::uint8_t v = U8();
    if (v > 17 || v == 19 || v == 20) Fail("unknown record type " + Hex(v), at);
    return static_cast<RecordType>(v);
  }

  // Length-prefixed UTF-8; malformed sequences become U+FFFD, as .NET decodes them.
  std::string LengthPrefixedString() {
    std::uint32_t len = 0;
    for (int shift = 0;; shift += 7) {
      // Seven bits per byte, low group first, with the top bit set while more follow: AC 02 gives
      // 44 + 2 * 128 = 300.
      std::uint8_t b = U8();
      // The fifth byte may add only bits 28 to 30, so the length stays within 0x7FFFFFFF. A set
      // top bit also exceeds 0x07, so there is no sixth byte.
      if (shift == 28 && b > 0x07) Fail("string length out of range");
      len |= static_cast<std::uint32_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) break;
    }
    // Must come before the reserve, so that a false length fails here instead of allocating.
    Need(len);
    const std::uint8_t* p = _b.data() + _pos;
    _pos += len;
    std::string out;
    out.reserve(len);
    for (std::size_t i = 0; i < len;) {
      std::uint32_t cp;
      std::size_t n = DecodeUtf8(p + i, len - i, cp);
      if (n == 0) {
        AppendUtf8(out, 0xFFFD);
        // Skipping one byte, not the length the lead byte claims, keeps a valid character that
        // follows. U+FFFD takes three bytes, so out can outgrow the reserved size.
        i += 1;
      } else {
        out.append(reinterpret_cast<const char*>(p + i), n);
        i += n;
      }
    }
    return out;
  }

  PrimitiveType ReadPrimitiveType() {
    std::size_t at = _pos;
    auto t = static_cast<PrimitiveType>(U8());
    if (!IsValuePrimitive(t)) Fail("bad primitive type " + Hex(static_cast<unsigned>(t)), at);
    return t;
  }

  Value ReadPrimitive(PrimitiveType t) {
    Value v;
    v.kind = Value::Kind::Primitive;
    v.type = t;
    switch (t) {
      case PrimitiveType::Boolean:
      case PrimitiveType::Byte: v.bits = U8(); break;
      // Going through int8_t extends the sign: FF sets all 64 bits, which AsInt32 and AsInt64
      // return as -1. Int16 and Int32 do the same below, while the unsigned kinds are
      // zero-extended.
      case PrimitiveType::SByte: v.bits = static_cast<std::uint64_t>(static_cast<std::int8_t>(U8())); break;
      case PrimitiveType::Int16:
        v.bits = static_cast<std::uint64_t>(static_cast<std::int16_t>(static_cast<std::uint16_t>(Raw(2))));
        break;
      case PrimitiveType::UInt16: v.bits = Raw(2); break;
      case PrimitiveType::Int32:
        v.bits = static_cast<std::uint64_t>(static_cast<std::int32_t>(static_cast<std::uint32_t>(Raw(4))));
        break;
      case PrimitiveType::UInt32: v.bits = Raw(4); break;
      case PrimitiveType::Int64:
      case PrimitiveType::UInt64:
      case PrimitiveType::TimeSpan:
      case PrimitiveType::DateTime: v.bits = Raw(8); break;
      case PrimitiveType::Single: v.real = Platform::BitCast<float>(static_cast<std::uint32_t>(Raw(4))); break;
      case PrimitiveType::Double: v.real = Platform::BitCast<double>(Raw(8)); break;
      case PrimitiveType::Char: {
        Need(1);
        std::uint32_t cp;
        // A Char has no length prefix; its lead byte tells how far to advance. A malformed one
        // therefore ends the parse, whereas a string's prefix still shows where the next field
        // starts.
        std::size_t n = DecodeUtf8(_b.data() + _pos, Left(), cp);
        if (n == 0) Fail("malformed char");
        _pos += n;
        v.bits = cp;
        break;
      }
      // bits holds the index of the text in the graph, not a number; Graph::Decimal turns it back
      // into the text.
      case PrimitiveType::Decimal: v.bits = _graph.AddDecimal(LengthPrefixedString()); break;
      default: Fail("bad primitive type " + Hex(static_cast<unsigned>(t)));
    }
    return v;
  }

  // Charges the budget of the whole stream before the values are read. With the default limit, two
  // arrays of 600000 elements fail at the second, as 1200000 is above 1048576.
  void CountValues(std::size_t n) {
    _values += n;
    if (_values > _limits.maxValues) Fail("too many values");
  }

  static bool IsObjectRecord(RecordType rt) {
    switch (rt) {
      case RecordType::ClassWithId:
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes:
      case RecordType::BinaryObjectString:
      case RecordType::BinaryArray:
      case RecordType::ArraySinglePrimitive:
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: return true;
      default: return false;
    }
  }

  void ReadLibrary() {
    std::int32_t id = I32();
    std::string name = LengthPrefixedString();
    _graph.AddLibrary(id, std::move(name));
  }

  MemberType ReadAdditionalInfo(BinaryType bt) {
    MemberType t;
    t.binaryType = bt;
    switch (bt) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: t.primitive = ReadPrimitiveType(); break;
      case BinaryType::SystemClass: t.className = LengthPrefixedString(); break;
      case BinaryType::Class:
        t.className = LengthPrefixedString();
        t.libraryId = I32();
        // The library may be defined further on, so its id is queued with its position and left to
        // Resolve.
        _classLibraries.push_back({t.libraryId, _pos - 4});
        break;
      default: break;
    }
    return t;
  }

  BinaryType ReadBinaryType() {
    std::size_t at = _pos;
    std::uint8_t v = U8();
    if (v > 7) Fail("bad member type " + Hex(v), at);
    return static_cast<BinaryType>(v);
  }

  Object& NewObject(std::int32_t id) {
    if (_graph.ObjectCount() >= _limits.maxObjects) Fail("too many objects");
    return _graph.Add(id);
  }

  std::shared_ptr<const ClassMeta> ReadClassMeta(std::int32_t& id, bool system) {
    auto meta = std::make_shared<ClassMeta>();
    id = I32();
    meta->name = LengthPrefixedString();
    // Each member takes at least a name byte and a type byte.
    std::int32_t count = Count("member count", std::min<std::int64_t>(_limits.maxMembers, Left() / 2));
    meta->members.resize(static_cast<std::size_t>(count));
    for (auto& m : meta->members) m.name = LengthPrefixedString();
    // The views point into meta->members, which must not be resized while they are in use. Sorting
    // puts equal names side by side for adjacent_find; a duplicate would be out of reach for
    // Object::Member, which returns the first match.
    std::vector<std::string_view> names;
    names.reserve(meta->members.size());
    for (auto& m : meta->members) names.push_back(m.name);
    std::sort(names.begin(), names.end());
    if (auto dup = std::adjacent_find(names.begin(), names.end()); dup != names.end())
      Fail("member '" + std::string(*dup) + "' of " + meta->name + " appears twice");
    std::vector<BinaryType> types(meta->members.size());
    // The tags of all members come first, then their additional information, hence two loops. An
    // Int32 and a String member give two tags, then one byte for the Int32 and nothing for the
    // String.
    for (auto& t : types) t = ReadBinaryType();
    for (std::size_t i = 0; i < types.size(); ++i) meta->members[i].type = ReadAdditionalInfo(types[i]);
    // The class's own library must already be defined, unlike those named by member types. A
    // system class keeps libraryId at -1.
    if (!system) {
      std::size_t at = _pos;
      meta->libraryId = I32();
      if (!_graph.LibraryName(meta->libraryId))
        Fail("class " + meta->name + " names unknown library " + std::to_string(meta->libraryId), at);
    }
    return meta;
  }

  // Reads one object record (its tag already read) and returns its id.
  std::int32_t ReadObject(RecordType rt, int depth) {
    // depth grows by one for each record nested in a slot, so this bounds the recursion through
    // ReadValueRecord and with it the stack.
    if (depth > _limits.maxDepth) Fail("records nested too deeply");
    switch (rt) {
      case RecordType::ClassWithMembersAndTypes:
      case RecordType::SystemClassWithMembersAndTypes: {
        std::int32_t id;
        auto meta = ReadClassMeta(id, rt == RecordType::SystemClassWithMembersAndTypes);
        // Registered before the values are read, so that a record nested in them can already name
        // this id through ClassWithId.
        _metas[id] = meta;
        return ReadClassValues(id, std::move(meta), depth);
      }
      case RecordType::ClassWithId: {
        std::int32_t id = I32();
        std::size_t at = _pos;
        std::int32_t metaId = I32();
        auto it = _metas.find(metaId);
        if (it == _metas.end()) Fail("class metadata " + std::to_string(metaId) + " is not defined", at);
        auto meta = it->second;
        return ReadClassValues(id, std::move(meta), depth);
      }
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers: Fail("class records without member types are not supported");
      case RecordType::BinaryObjectString: {
        std::int32_t id = I32();
        std::string text = LengthPrefixedString();
        Object& o = NewObject(id);
        o.kind = Object::Kind::String;
        o.text = std::move(text);
        return id;
      }
      case RecordType::BinaryArray: return ReadBinaryArray(depth);
      case RecordType::ArraySinglePrimitive: {
        std::int32_t id = I32();
        std::int32_t length = Count("array length", _limits.maxArrayLength);
        PrimitiveType t = ReadPrimitiveType();
        return ReadArrayElements(id, length, MemberType::Of(t), depth);
      }
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: {
        std::int32_t id = I32();
        std::int32_t length = Count("array length", _limits.maxArrayLength);
        MemberType et;
        et.binaryType = rt == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
        return ReadArrayElements(id, length, et, depth);
      }
      default: Fail("record " + Hex(static_cast<unsigned>(rt)) + " is not an object");
    }
  }

  std::int32_t ReadClassValues(std::int32_t id, std::shared_ptr<const ClassMeta> meta, int depth) {
    // Takes the id before the members are read, so a nested record with the same id fails as a
    // duplicate.
    NewObject(id);
    CountValues(meta->members.size());
    std::vector<Value> values;
    values.reserve(meta->members.size());
    for (const auto& m : meta->members) {
      if (m.type.binaryType == BinaryType::Primitive) {
        values.push_back(ReadPrimitive(m.type.primitive));
      } else {
        std::int32_t nulls = 0;
        values.push_back(ReadValueRecord(m.type.binaryType, depth, nulls));
        // Even a run of one is refused; a null member has to be a plain ObjectNull.
        if (nulls > 0) Fail("a run of nulls in a class member");
      }
    }
    Object& o = _graph.At(id);  // nested records may have been added meanwhile
    o.kind = Object::Kind::Class;
    o.meta = std::move(meta);
    o.values = std::move(values);
    return id;
  }

  // Reduces every array shape to a flat element list: a 3 by 4 array gives 12 elements, and the
  // rank, the separate lengths and the lower bounds are not kept in the Object.
  std::int32_t ReadBinaryArray(int depth) {
    std::int32_t id = I32();
    std::size_t at = _pos;
    std::uint8_t kind = U8();
    if (kind > 5) Fail("bad array kind " + Hex(kind), at);
    auto arrayType = static_cast<BinaryArrayType>(kind);
    std::int32_t rank = Count("array rank", 32);
    if (rank < 1) Fail("array rank 0");
    std::int64_t total = 1;
    for (std::int32_t i = 0; i < rank; ++i) {
      total *= Count("array length", _limits.maxArrayLength);
      // Checked after each dimension, so total is within a 32-bit limit before the next
      // multiplication and the product cannot overflow 64 bits.
      if (total > _limits.maxArrayLength) Fail("array too large");
    }
    // The bounds must be consumed although their values are dropped, or the element type would be
    // read from the wrong place.
    if (arrayType == BinaryArrayType::SingleOffset || arrayType == BinaryArrayType::JaggedOffset ||
        arrayType == BinaryArrayType::RectangularOffset)
      for (std::int32_t i = 0; i < rank; ++i) I32();  // lower bounds
    MemberType et = ReadAdditionalInfo(ReadBinaryType());
    return ReadArrayElements(id, static_cast<std::int32_t>(total), et, depth);
  }

  std::int32_t ReadArrayElements(std::int32_t id, std::int32_t length, const MemberType& et, int depth) {
    NewObject(id);
    std::vector<Value> elements;
    if (et.binaryType == BinaryType::Primitive) {
      int size = PrimitiveSize(et.primitive);
      // Fixed-size elements must all fit in what is left; the others take a byte at least.
      if (static_cast<std::size_t>(length) * static_cast<std::size_t>(size > 0 ? size : 1) > Left())
        Fail("array longer than the stream");
      CountValues(static_cast<std::size_t>(length));
      elements.reserve(static_cast<std::size_t>(length));
      for (std::int32_t i = 0; i < length; ++i) elements.push_back(ReadPrimitive(et.primitive));
    } else {
      // A run of nulls packs many elements into a few bytes, so this length cannot be compared
      // with the bytes left; the value budget bounds it.
      CountValues(static_cast<std::size_t>(length));
      for (std::int32_t i = 0; i < length;) {
        std::int32_t nulls = 0;
        Value v = ReadValueRecord(et.binaryType, depth, nulls);
        if (nulls > 0) {
          if (nulls > length - i) Fail("a run of nulls past the end of the array");
          // A default Value is null, so resizing is enough. With length 5 and i at 2, a run of 3
          // fills the array and a run of 4 is refused.
          elements.resize(elements.size() + static_cast<std::size_t>(nulls));
          i += nulls;
        } else {
          elements.push_back(v);
          ++i;
        }
      }
    }
    Object& o = _graph.At(id);
    o.kind = Object::Kind::Array;
    o.elementType = et;
    o.values = std::move(elements);
    return id;
  }

  // The record in a member or element slot of a non-primitive type. A run of
  // nulls is reported through `nulls` (arrays only).
  Value ReadValueRecord(BinaryType declared, int depth, std::int32_t& nulls) {
    for (;;) {
      std::size_t at = _pos;
      RecordType rt = ReadRecordType();
      if (rt == RecordType::BinaryLibrary) {
        ReadLibrary();
        continue;
      }
      Value v;
      switch (rt) {
        // A single null leaves nulls at 0, so the array loop appends it like an ordinary value.
        case RecordType::ObjectNull: return v;
        case RecordType::ObjectNullMultiple256:
          nulls = U8();
          if (nulls == 0) Fail("an empty run of nulls", at);
          return v;
        case RecordType::ObjectNullMultiple:
          nulls = I32();
          if (nulls <= 0) Fail("a bad run of nulls", at);
          return v;
        case RecordType::MemberReference:
          v.kind = Value::Kind::Reference;
          v.ref = I32();
          if (v.ref == 0) Fail("reference to object 0", at);
          // The target may not have been read yet, so its kind is not compared with the declared
          // type here; Graph::StringOf checks for a string at use.
          _references.push_back({v.ref, at});
          return v;
        case RecordType::MemberPrimitiveTyped: {
          if (declared != BinaryType::Object) Fail("a boxed primitive in a slot that is not an object", at);
          return ReadPrimitive(ReadPrimitiveType());
        }
        default:
          if (!IsObjectRecord(rt)) Fail("record " + Hex(static_cast<unsigned>(rt)) + " in a member slot", at);
          if (declared == BinaryType::String && rt != RecordType::BinaryObjectString)
            Fail("a string slot holds another record", at);
          v.kind = Value::Kind::Reference;
          v.ref = ReadObject(rt, depth + 1);
          _graph.At(v.ref).inlined = true;
          return v;
      }
    }
  }

  void Resolve() {
    for (auto& r : _references)
      if (!_graph.Find(r.id)) Fail("reference to undefined object " + std::to_string(r.id), r.at);
    for (auto& c : _classLibraries)
      if (!_graph.LibraryName(c.id)) Fail("member type names unknown library " + std::to_string(c.id), c.at);
    const Object* root = _graph.Root();
    // The root id starts at byte 1, right after the header's tag, hence the fixed position.
    if (!root) Fail("the root object " + std::to_string(_graph.rootId) + " is missing", 1);
  }

  struct Pending {
    std::int32_t id;
    std::size_t at;
  };

  std::span<const std::uint8_t> _b;
  const NrbfReader::Limits& _limits;
  std::size_t _pos = 0;
  std::size_t _values = 0;
  Graph _graph;
  std::unordered_map<std::int32_t, std::shared_ptr<const ClassMeta>> _metas;
  std::vector<Pending> _references;
  std::vector<Pending> _classLibraries;
};

}  // namespace

// The temporary Limits lives until the end of the return expression, so the reference kept by the
// Parser stays valid throughout Run.
Graph NrbfReader::Parse(std::span<const std::uint8_t> bytes) { return Parse(bytes, Limits{}); }

Graph NrbfReader::Parse(std::span<const std::uint8_t> bytes, const Limits& limits) {
  return Parser(bytes, limits).Run();
}

}  // namespace Profile::Nrbf
