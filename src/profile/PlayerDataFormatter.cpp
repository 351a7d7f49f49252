/*
 * Converts PlayerData to and from an NRBF byte stream. Serialize runs GraphWriter, which writes
 * the root record and then drains a queue of the objects it referred to. Deserialize parses the
 * bytes into a Graph, and GraphMapper copies the known members out by name. Unknown members are
 * remembered by position in KeptMembers, next to the shared Graph they live in, and the writer
 * appends them after the known ones under new ids. KeptComparer serves KeptMembers equality,
 * comparing two such remainders by content rather than by id.
 */
#include "profile/PlayerDataFormatter.h"

#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>

#include "profile/nrbf/NrbfError.h"
#include "profile/nrbf/NrbfGraph.h"
#include "profile/nrbf/NrbfReader.h"
#include "profile/nrbf/NrbfWriter.h"

namespace Profile {
using namespace Nrbf;
namespace {

// Must equal the id that Write draws for the library: the root takes 1 from _next and the library
// takes 2.
constexpr std::int32_t kLibraryId = 2;

std::string ListClassName() {
  return std::string("System.Collections.Generic.List`1[[") + PlayerDataFormatter::LevelTrackDataClass + ", " +
         PlayerDataFormatter::LibraryName + "]]";
}

// Values carry no names in the stream, so this order must match the order of the value calls in
// GraphWriter::Write. A new member needs an entry here, a call there and a branch in
// GraphMapper::Map; without the branch it would be read back as an unknown member.
std::vector<MemberDecl> PlayerDataMembers() {
  auto i32 = MemberType::Of(PrimitiveType::Int32);
  auto b = MemberType::Of(PrimitiveType::Boolean);
  return {
      {"Name", MemberType::String()},
      {"VisualLevelIndex", i32},
      {"CurrentLevelIndex", i32},
      {"CurrentLevelIsRandom", b},
      {"LevelTrackDatas", MemberType::SystemClass(ListClassName())},
      {"CurrentThemeId", MemberType::String()},
      {"LeftLevelsToChangeTheme", i32},
      {"SoftCurrency", i32},
      {"RateUsDeniedCompletely", b},
      {"RateUsFirstCancel", b},
      {"RateUsSecondCancel", b},
      {"RateUsSessionPlays", i32},
      {"LastCancelTime", MemberType::Of(PrimitiveType::Int64)},
      {"HasNoAds", b},
      {"TotalSessionsPlayed", i32},
      {"SoundDisabled", b},
      {"VibrationDisabled", b},
      {"StatsData", MemberType::Class(PlayerDataFormatter::StatsDataClass, kLibraryId)},
      {"ShouldStartBigger", b},
      {"Version", i32},
  };
}

// Assigns ids the way the formatter does: one counter for objects and
// libraries in the order they are met; reference types are written after the
// object that holds them, in the order they were met; value types inline with
// negative ids.
class GraphWriter {
 public:
  explicit GraphWriter(std::vector<std::uint8_t>& out) : _w(out) {}

  // Writes the whole stream. As an example of the numbering, take a record with a name, one or
  // more level tracks, no theme and stats, and nothing kept: the root is 1, the library 2, the
  // name 3, the list 4, the stats 5, the list's array 6, its first element -7 and that element's
  // LevelId, if present, 8.
  void Write(const PlayerData& d) {
    const std::int32_t rootId = _next++;
    _w.Header(rootId);
    _w.Library(_next++, PlayerDataFormatter::LibraryName);
    auto members = PlayerDataMembers();
    // Must run before the kept declarations are added: it maps the old root's library to
    // kLibraryId, and without that entry the same library would be written again under a second
    // id.
    const Object* keptRoot = Keep(d.Kept, rootId);
    // May write library records, so it has to finish before the class record starts, whose values
    // follow it directly.
    if (keptRoot) AddKeptDecls(*keptRoot, d.Kept.root, members);
    _w.ClassWithMembersAndTypes(rootId, PlayerDataFormatter::PlayerDataClass, members, kLibraryId);
    String(d.Name);
    _w.Int32(d.VisualLevelIndex);
    _w.Int32(d.CurrentLevelIndex);
    _w.Boolean(d.CurrentLevelIsRandom);
    // The callbacks hold references into d. That works because the queue is drained before Write
    // returns.
    if (d.LevelTrackDatas)
      Later([this, &d](std::int32_t id) { List(id, *d.LevelTrackDatas); });
    else
      _w.ObjectNull();
    String(d.CurrentThemeId);
    _w.Int32(d.LeftLevelsToChangeTheme);
    _w.Int32(d.SoftCurrency);
    _w.Boolean(d.RateUsDeniedCompletely);
    _w.Boolean(d.RateUsFirstCancel);
    _w.Boolean(d.RateUsSecondCancel);
    _w.Int32(d.RateUsSessionPlays);
    _w.Int64(d.LastCancelTime);
    _w.Boolean(d.HasNoAds);
    _w.Int32(d.TotalSessionsPlayed);
    _w.Boolean(d.SoundDisabled);
    _w.Boolean(d.VibrationDisabled);
    if (d.StatsData) {
      const std::int32_t statsId = Later([this, &d](std::int32_t id) { Stats(id, *d.StatsData, d.Kept); });
      // A kept value that points at the stats points at the ones written here.
      if (keptRoot) _newIds[d.Kept.statsId] = statsId;
    } else
      _w.ObjectNull();
    _w.Boolean(d.ShouldStartBigger);
    _w.Int32(d.Version);
    // Kept declarations were appended after the known ones, so their values come last too.
    if (keptRoot) KeptValues(*keptRoot, d.Kept.root);
    // Jobs may queue more jobs, so the queue is tested afresh each round. The order is breadth
    // first: a list and the stats are both written before the array that the list queued.
    while (!_queue.empty()) {
      auto job = std::move(_queue.front());
      _queue.pop_front();
      job.write(job.id);
    }
    _w.MessageEnd();
  }

 private:
  // An object whose id is already promised by a reference in the stream but whose record is still
  // to be written.
  struct Job {
    std::int32_t id;
    std::function<void(std::int32_t)> write;
  };

  // Reserves an id, writes a reference to it in the current slot and puts the object off. Call it
  // exactly where the member's value belongs, since the reference is that value.
  std::int32_t Later(std::function<void(std::int32_t)> write) {
    std::int32_t id = _next++;
    _w.MemberReference(id);
    _queue.push_back({id, std::move(write)});
    return id;
  }

  // Strings go in place, not through the queue, and each gets its own id even when two texts are
  // equal. An empty string is written as an object; only an absent one becomes null.
  void String(const std::optional<std::string>& s) {
    if (s)
      _w.ObjectString(_next++, *s);
    else
      _w.ObjectNull();
  }

  void List(std::int32_t id, const std::vector<Data::Levels::LevelTrackData>& list) {
    const std::vector<MemberDecl> members = {
        {"_items", MemberType::Class(std::string(PlayerDataFormatter::LevelTrackDataClass) + "[]", kLibraryId)},
        {"_size", MemberType::Of(PrimitiveType::Int32)},
        {"_version", MemberType::Of(PrimitiveType::Int32)},
    };
    _w.SystemClassWithMembersAndTypes(id, ListClassName(), members);
    // The array is the value of _items, so this reference must come before the two counts.
    Later([this, &list](std::int32_t arrayId) { Items(arrayId, list); });
    _w.Int32(static_cast<std::int32_t>(list.size()));
    _w.Int32(static_cast<std::int32_t>(list.size()));  // one modification per appended entry
  }

  void Stats(std::int32_t id, const StatsData& s, const KeptMembers& kept) {
    std::vector<MemberDecl> members = {
        {"Kills", MemberType::Of(PrimitiveType::Int32)},
        {"BestKills", MemberType::Of(PrimitiveType::Int32)},
    };
    // _kept was set by Keep, which Write calls before any job runs; it stays null when the record
    // carries nothing kept.
    const Object* keptStats = _kept && !kept.stats.empty() ? _kept->Find(kept.statsId) : nullptr;
    if (keptStats) {
      // Write maps this id only when the root itself kept members. Setting it here covers the case
      // where the stats alone did, so a kept value pointing back at the stats still finds them.
      _newIds[kept.statsId] = id;
      AddKeptDecls(*keptStats, kept.stats, members);
    }
    _w.ClassWithMembersAndTypes(id, PlayerDataFormatter::StatsDataClass, members, kLibraryId);
    _w.Int32(s.Kills);
    _w.Int32(s.BestKills);
    if (keptStats) KeptValues(*keptStats, kept.stats);
  }

  // --- what another build stored and this one does not know ---------------
  // Written back as it was read: the same classes, members, values and
  // sharing, under new ids; libraries are written before the first record
  // that names them.

  const Object* Keep(const KeptMembers& kept, std::int32_t rootId) {
    // Prepares the id maps and returns the old root only if the root itself has kept members. When
    // just the stats have some, it returns null but leaves _kept and the maps filled for Stats to
    // use.
    if (!kept.graph || kept.empty()) return nullptr;
    _kept = kept.graph.get();
    const Object* root = _kept->Find(kept.rootId);
    if (!root || root->kind != Object::Kind::Class) return nullptr;
    // A kept value that points back at the root then becomes a reference to the new root, not a
    // second copy of it.
    _newIds[kept.rootId] = rootId;
    _newLibs[root->meta->libraryId] = kLibraryId;
    return kept.root.empty() ? nullptr : root;
  }

  void AddKeptDecls(const Object& o, const std::vector<std::size_t>& which, std::vector<MemberDecl>& members) {
    // Libraries go first because Mapped looks each one up in _newLibs and throws if it has no
    // entry. The positions index the old class record, not the new member list.
    for (std::size_t i : which) WriteLibrariesOf(o.meta->members[i].type);
    for (std::size_t i : which) members.push_back({o.meta->members[i].name, Mapped(o.meta->members[i].type)});
  }

  void KeptValues(const Object& o, const std::vector<std::size_t>& which) {
    // Uses the same positions in the same order as AddKeptDecls, which keeps each value under its
    // own declaration.
    for (std::size_t i : which) KeptValue(o.values[i], o.meta->members[i].type);
  }

  void WriteLibrary(std::int32_t old) {
    // A negative id means the class belongs to no library, as with system classes. A library
    // already mapped is not written twice.
    if (old < 0 || _newLibs.count(old)) return;
    const std::int32_t id = _next++;
    const std::string* name = _kept->LibraryName(old);
    _w.Library(id, name ? *name : PlayerDataFormatter::LibraryName);
    _newLibs[old] = id;
  }
  void WriteLibrariesOf(const MemberType& t) {
    if (t.binaryType == BinaryType::Class) WriteLibrary(t.libraryId);
  }
  // Works on a copy, so the kept graph keeps its old ids and can be written again later.
  MemberType Mapped(MemberType t) const {
    if (t.binaryType == BinaryType::Class) t.libraryId = _newLibs.at(t.libraryId);
    return t;
  }

  // Writes the bare value with no type tag. Signed and unsigned types of one width share a call
  // because the cast keeps the bits; Single and Double come from v.real, the other types from
  // v.bits, except Decimal, which goes out as text.
  void KeptPrimitive(const Value& v, PrimitiveType t) {
    switch (t) {
      case PrimitiveType::Boolean:
      case PrimitiveType::Byte:
      case PrimitiveType::SByte: _w.Byte(static_cast<std::uint8_t>(v.bits)); break;
      case PrimitiveType::Int16:
      case PrimitiveType::UInt16: _w.Int16(static_cast<std::int16_t>(v.bits)); break;
      case PrimitiveType::Int32:
      case PrimitiveType::UInt32: _w.Int32(static_cast<std::int32_t>(v.bits)); break;
      case PrimitiveType::Single: _w.Single(static_cast<float>(v.real)); break;
      case PrimitiveType::Double: _w.Double(v.real); break;
      case PrimitiveType::Char: Utf8(static_cast<std::uint32_t>(v.bits)); break;
      case PrimitiveType::Decimal: _w.String(_kept->Decimal(v)); break;
      default: _w.Int64(static_cast<std::int64_t>(v.bits)); break;  // Int64, UInt64, TimeSpan, DateTime
    }
  }

  // Encodes one code point in one to four bytes. For example 0xE9 becomes C3 A9, and 0x20AC
  // becomes E2 82 AC.
  void Utf8(std::uint32_t cp) {
    if (cp < 0x80) {
      _w.Byte(static_cast<std::uint8_t>(cp));
    } else if (cp < 0x800) {
      _w.Byte(static_cast<std::uint8_t>(0xC0 | (cp >> 6)));
      _w.Byte(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      _w.Byte(static_cast<std::uint8_t>(0xE0 | (cp >> 12)));
      _w.Byte(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
      _w.Byte(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
    } else {
      _w.Byte(static_cast<std::uint8_t>(0xF0 | (cp >> 18)));
      _w.Byte(static_cast<std::uint8_t>(0x80 | ((cp >> 12) & 0x3F)));
      _w.Byte(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
      _w.Byte(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
    }
  }

  // One value in a slot declared `declared`.
  void KeptValue(const Value& v, const MemberType& declared) {
    // The declaration already names the primitive type, so no tag is written.
    if (declared.binaryType == BinaryType::Primitive) return KeptPrimitive(v, declared.primitive);
    if (v.IsNull()) return _w.ObjectNull();
    if (v.kind == Value::Kind::Primitive) {
      // A primitive in a slot not declared primitive needs its type in front, or a reader could
      // not tell how many bytes follow.
      _w.MemberPrimitiveTyped(v.type);
      return KeptPrimitive(v, v.type);
    }
    // An object that already has a new id is only referred to. This preserves sharing and ends
    // cycles.
    if (auto it = _newIds.find(v.ref); it != _newIds.end()) return _w.MemberReference(it->second);
    const Object* o = _kept->Find(v.ref);
    if (o->inlined) {
      // Keeps the sign of the old id: with _next at 12, an inline object that was -7 becomes -12.
      // The counter advances either way, so the numbers stay unique.
      const std::int32_t id = v.ref < 0 ? -(_next++) : _next++;
      // Recorded before the object's members are written, so a member that leads back to it finds
      // the id instead of recursing.
      _newIds[v.ref] = id;
      KeptObject(*o, id);
      return;
    }
    const std::int32_t id = _next++;
    // Recorded while the object still waits in the queue, so a second reference met before then
    // uses the same id and queues nothing.
    _newIds[v.ref] = id;
    _w.MemberReference(id);
    _queue.push_back({id, [this, o](std::int32_t newId) { KeptObject(*o, newId); }});
  }

  void KeptObject(const Object& o, std::int32_t id) {
    switch (o.kind) {
      case Object::Kind::String: _w.ObjectString(id, o.text); break;
      case Object::Kind::Class: {
        const ClassMeta& meta = *o.meta;
        // The first object of a class carries the full declaration; later ones name that object's
        // id instead. Classes are told apart by the address of their ClassMeta, so objects sharing
        // one in the kept graph share one declaration here.
        if (auto it = _metaIds.find(&meta); it != _metaIds.end()) {
          _w.ClassWithId(id, it->second);
        } else {
          // The class's own library and those of its members must be in the stream before the
          // class record that names them.
          WriteLibrary(meta.libraryId);
          for (const auto& m : meta.members) WriteLibrariesOf(m.type);
          std::vector<MemberDecl> members;
          for (const auto& m : meta.members) members.push_back({m.name, Mapped(m.type)});
          if (meta.libraryId < 0)
            _w.SystemClassWithMembersAndTypes(id, meta.name, members);
          else
            _w.ClassWithMembersAndTypes(id, meta.name, members, _newLibs.at(meta.libraryId));
          // Set before the values are written: a member that holds an inline object of the same
          // class can then refer to this declaration.
          _metaIds[&meta] = id;
        }
        for (std::size_t i = 0; i < meta.members.size(); ++i) KeptValue(o.values[i], meta.members[i].type);
        break;
      }
      case Object::Kind::Array: {
        const MemberType& et = o.elementType;
        const auto length = static_cast<std::int32_t>(o.values.size());
        // Primitive elements follow the header back to back, without tags or null records.
        if (et.binaryType == BinaryType::Primitive) {
          _w.ArraySinglePrimitive(id, length, et.primitive);
          for (const Value& e : o.values) KeptPrimitive(e, et.primitive);
          break;
        }
        if (et.binaryType == BinaryType::String) {
          _w.ArraySingleString(id, length);
        } else if (et.binaryType == BinaryType::Object) {
          _w.ArraySingleObject(id, length);
        } else {
          // An element type that is neither primitive, string nor object is spelled out in full,
          // so its library has to be known first.
          WriteLibrariesOf(et);
          _w.BinaryArraySingle(id, length, Mapped(et));
        }
        // Two or more nulls in a row collapse into one record: {a, null, null, null, b} gives a, a
        // run of 3, then b. A single null goes through KeptValue. The index moves past the whole
        // run, so the loop header has no step.
        for (std::size_t i = 0; i < o.values.size();) {
          std::size_t nulls = 0;
          while (i + nulls < o.values.size() && o.values[i + nulls].IsNull()) ++nulls;
          if (nulls > 1) {
            _w.NullMultiple(static_cast<std::int32_t>(nulls));
            i += nulls;
          } else {
            KeptValue(o.values[i], et);
            ++i;
          }
        }
        break;
      }
    }
  }

  // Writes the list's backing array at its full capacity, not just its count. Five entries give a
  // capacity of 8, so three empty records follow them. An empty list has capacity 0 and writes no
  // elements and no class declaration.
  void Items(std::int32_t id, const std::vector<Data::Levels::LevelTrackData>& list) {
    const std::int32_t capacity = PlayerDataFormatter::ListCapacity(list.size());
    _w.BinaryArraySingle(id, capacity, MemberType::Class(PlayerDataFormatter::LevelTrackDataClass, kLibraryId));
    const std::vector<MemberDecl> members = {
        {"LevelId", MemberType::String()},
        {"PassageCount", MemberType::Of(PrimitiveType::Int32)},
    };
    std::int32_t metaId = 0;
    const Data::Levels::LevelTrackData empty;
    for (std::int32_t i = 0; i < capacity; ++i) {
      const auto& e = static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)] : empty;
      // Elements are inline values, hence the negative id. Each one draws from the shared counter,
      // so a LevelId string after element -7 gets 8 and the next element is -9.
      std::int32_t elementId = -(_next++);
      // Zero can stand for "not declared yet" because _next starts at 1 and no element has id 0.
      if (metaId == 0) {
        metaId = elementId;
        _w.ClassWithMembersAndTypes(elementId, PlayerDataFormatter::LevelTrackDataClass, members, kLibraryId);
      } else {
        _w.ClassWithId(elementId, metaId);
      }
      String(e.LevelId);
      _w.Int32(e.PassageCount);
    }
  }

  NrbfWriter _w;
  std::int32_t _next = 1;
  std::deque<Job> _queue;
  // Borrowed from the PlayerData being written, whose shared graph must stay alive until Write is
  // done.
  const Graph* _kept = nullptr;
  std::unordered_map<std::int32_t, std::int32_t> _newIds;   // kept object id -> id in this stream
  std::unordered_map<std::int32_t, std::int32_t> _newLibs;  // kept library id -> id in this stream
  std::unordered_map<const ClassMeta*, std::int32_t> _metaIds;
};

// --- reading ---------------------------------------------------------------

class GraphMapper {
 public:
  // Keeps a reference, so the graph must outlive the mapper.
  explicit GraphMapper(const Graph& g) : _g(g) {}

  // Matches members by name, so their order in the file does not matter and a missing one keeps
  // its default. A known name with the wrong type throws instead of falling back; an unknown name
  // only has its position recorded.
  PlayerData Map() {
    const Object& root = ClassObject(_g.rootId, PlayerDataFormatter::PlayerDataClass, "the root object");
    PlayerData d;
    const auto& members = root.meta->members;
    for (std::size_t i = 0; i < members.size(); ++i) {
      const std::string& n = members[i].name;
      const Value& v = root.values[i];
      if (n == "Name")
        d.Name = String(v, n);
      else if (n == "VisualLevelIndex")
        d.VisualLevelIndex = Int32(v, n);
      else if (n == "CurrentLevelIndex")
        d.CurrentLevelIndex = Int32(v, n);
      else if (n == "CurrentLevelIsRandom")
        d.CurrentLevelIsRandom = Bool(v, n);
      else if (n == "LevelTrackDatas")
        d.LevelTrackDatas = List(v);
      else if (n == "CurrentThemeId")
        d.CurrentThemeId = String(v, n);
      else if (n == "LeftLevelsToChangeTheme")
        d.LeftLevelsToChangeTheme = Int32(v, n);
      else if (n == "SoftCurrency")
        d.SoftCurrency = Int32(v, n);
      else if (n == "RateUsDeniedCompletely")
        d.RateUsDeniedCompletely = Bool(v, n);
      else if (n == "RateUsFirstCancel")
        d.RateUsFirstCancel = Bool(v, n);
      else if (n == "RateUsSecondCancel")
        d.RateUsSecondCancel = Bool(v, n);
      else if (n == "RateUsSessionPlays")
        d.RateUsSessionPlays = Int32(v, n);
      else if (n == "LastCancelTime")
        d.LastCancelTime = Int64(v, n);
      else if (n == "HasNoAds")
        d.HasNoAds = Bool(v, n);
      else if (n == "TotalSessionsPlayed")
        d.TotalSessionsPlayed = Int32(v, n);
      else if (n == "SoundDisabled")
        d.SoundDisabled = Bool(v, n);
      else if (n == "VibrationDisabled")
        d.VibrationDisabled = Bool(v, n);
      else if (n == "StatsData")
        d.StatsData = Stats(v, d.Kept);
      else if (n == "ShouldStartBigger")
        d.ShouldStartBigger = Bool(v, n);
      else if (n == "Version")
        d.Version = Int32(v, n);
      else
        d.Kept.root.push_back(i);
    }
    // Needed to find the kept members again, since Kept.root holds positions within this object.
    d.Kept.rootId = root.id;
    return d;
  }

 private:
  [[noreturn]] static void WrongType(const std::string& member) {
    throw NrbfError("member " + member + " has the wrong type");
  }

  static std::int32_t Int32(const Value& v, const std::string& n) {
    if (!v.Is(PrimitiveType::Int32)) WrongType(n);
    return v.AsInt32();
  }
  static std::int64_t Int64(const Value& v, const std::string& n) {
    if (!v.Is(PrimitiveType::Int64)) WrongType(n);
    return v.AsInt64();
  }
  static bool Bool(const Value& v, const std::string& n) {
    if (!v.Is(PrimitiveType::Boolean)) WrongType(n);
    return v.AsBool();
  }
  std::optional<std::string> String(const Value& v, const std::string& n) const {
    // Null means absent. Anything else must lead to a string object, or the member has the wrong
    // type.
    if (v.IsNull()) return std::nullopt;
    const Object* o = v.kind == Value::Kind::Reference ? _g.Find(v.ref) : nullptr;
    if (!o || o->kind != Object::Kind::String) WrongType(n);
    return o->text;
  }

  // Rejects null as well as primitives and dangling ids, so callers that allow null test for it
  // first.
  const Object& Referenced(const Value& v, const char* what) const {
    const Object* o = v.kind == Value::Kind::Reference ? _g.Find(v.ref) : nullptr;
    if (!o) throw NrbfError(std::string(what) + " is not an object");
    return *o;
  }

  // A class object with the given name, from whichever library: another
  // build of the same classes may name its library differently.
  const Object& ClassObject(std::int32_t id, const char* className, const char* what) const {
    const Object* o = _g.Find(id);
    if (!o || o->kind != Object::Kind::Class) throw NrbfError(std::string(what) + " is not a class object");
    if (o->meta->name != className)
      throw NrbfError(std::string(what) + " is a " + o->meta->name + ", not a " + className);
    return *o;
  }

  // Fills the known counters and notes the positions of the others in kept.stats, together with
  // the id needed to find the object again.
  std::optional<StatsData> Stats(const Value& v, KeptMembers& kept) const {
    if (v.IsNull()) return std::nullopt;
    const Object& o = ClassObject(Referenced(v, "StatsData").id, PlayerDataFormatter::StatsDataClass, "StatsData");
    StatsData s;
    kept.statsId = o.id;
    kept.stats.clear();
    for (std::size_t i = 0; i < o.meta->members.size(); ++i) {
      const std::string& n = o.meta->members[i].name;
      if (n == "Kills")
        s.Kills = Int32(o.values[i], n);
      else if (n == "BestKills")
        s.BestKills = Int32(o.values[i], n);
      else
        kept.stats.push_back(i);
    }
    return s;
  }

  std::optional<std::vector<Data::Levels::LevelTrackData>> List(const Value& v) const {
    if (v.IsNull()) return std::nullopt;
    const Object& list = Referenced(v, "LevelTrackDatas");
    // Stops at the comma after the element class, leaving the library name open, so lists from a
    // build with another library name are accepted. The rfind call at position 0 is a starts-with
    // test.
    static const std::string prefix =
        std::string("System.Collections.Generic.List`1[[") + PlayerDataFormatter::LevelTrackDataClass + ",";
    if (list.kind != Object::Kind::Class || list.meta->name.rfind(prefix, 0) != 0)
      throw NrbfError("LevelTrackDatas is not a list of level track records");
    const Value* items = list.Member("_items");
    const Value* size = list.Member("_size");
    if (!items || !size) throw NrbfError("LevelTrackDatas lacks _items or _size");
    const Object& array = Referenced(*items, "_items");
    if (array.kind != Object::Kind::Array) WrongType("_items");
    const std::int32_t count = Int32(*size, "_size");
    // The array may be longer than the count because of spare capacity: 5 entries in an array of 8
    // are fine, 9 are not. This check also keeps the indexing below within the array.
    if (count < 0 || static_cast<std::size_t>(count) > array.values.size())
      throw NrbfError("LevelTrackDatas has a count beyond its array");
    // Checked for type and then dropped; a list without it is accepted.
    if (const Value* version = list.Member("_version")) Int32(*version, "_version");
    std::vector<Data::Levels::LevelTrackData> out;
    out.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
      const Value& e = array.values[static_cast<std::size_t>(i)];
      // Only slots past the count may be null; those are not looked at.
      if (e.IsNull()) throw NrbfError("a level track record is missing");
      const Object& rec = ClassObject(Referenced(e, "a level track record").id,
                                      PlayerDataFormatter::LevelTrackDataClass, "a level track record");
      Data::Levels::LevelTrackData t;
      // Other members of a level record are passed over: just the root and the stats have a place
      // for kept ones.
      for (std::size_t m = 0; m < rec.meta->members.size(); ++m) {
        const std::string& n = rec.meta->members[m].name;
        if (n == "LevelId")
          t.LevelId = String(rec.values[m], n);
        else if (n == "PassageCount")
          t.PassageCount = Int32(rec.values[m], n);
      }
      out.push_back(std::move(t));
    }
    return out;
  }

  const Graph& _g;
};

// Deep comparison of two kept subgraphs; objects already paired are taken as
// equal (sharing and cycles end there).
class KeptComparer {
 public:
  // The record's own library is this build's in a stream written back, under
  // whatever name the other build gave it.
  KeptComparer(const Graph& a, std::int32_t ownA, const Graph& b, std::int32_t ownB)
      : _a(a), _b(b), _ownA(ownA), _ownB(ownB) {}

  // The record and its stats are written back in this build's layout, so a
  // kept value that points at one of them matches only the same one.
  void Pair(std::int32_t x, std::int32_t y) {
    // Stored in both directions, so SameValue can also notice when two objects of one side meet a
    // single object of the other.
    _paired[x] = y;
    _pairedBack[y] = x;
  }

  bool Members(const Object& x, const std::vector<std::size_t>& xi, const Object& y,
               const std::vector<std::size_t>& yi) {
    if (xi.size() != yi.size()) return false;
    // Compares the k-th kept member of each side. The positions themselves may differ, so position
    // 20 in one record can match position 21 in another if name, type and value agree.
    for (std::size_t k = 0; k < xi.size(); ++k) {
      const MemberDecl& mx = x.meta->members[xi[k]];
      const MemberDecl& my = y.meta->members[yi[k]];
      if (mx.name != my.name || !SameType(mx.type, my.type) || !SameValue(x.values[xi[k]], y.values[yi[k]]))
        return false;
    }
    return true;
  }

 private:
  bool SameLibrary(std::int32_t x, std::int32_t y) const {
    const std::string* nx = _a.LibraryName(x);
    const std::string* ny = _b.LibraryName(y);
    // Decided before the names are looked at: the two own libraries match even under different
    // names, while an own library never matches a foreign one.
    if (x == _ownA || y == _ownB) return x == _ownA && y == _ownB;
    return (x < 0 && y < 0) || (nx && ny && *nx == *ny);
  }
  bool SameType(const MemberType& x, const MemberType& y) const {
    // The library id counts only for class types.
    return x.binaryType == y.binaryType && x.primitive == y.primitive && x.className == y.className &&
           (x.binaryType != BinaryType::Class || SameLibrary(x.libraryId, y.libraryId));
  }
  bool SameValue(const Value& x, const Value& y) {
    if (x.kind != y.kind) return false;
    if (x.kind == Value::Kind::Null) return true;
    if (x.kind == Value::Kind::Primitive) {
      if (x.type != y.type) return false;
      if (x.type == PrimitiveType::Decimal) return _a.Decimal(x) == _b.Decimal(y);
      // Compares the bytes, so a NaN equals an identical NaN, while 0.0 and -0.0 differ.
      if (x.type == PrimitiveType::Single || x.type == PrimitiveType::Double)
        return std::memcmp(&x.real, &y.real, sizeof x.real) == 0;
      return x.bits == y.bits;
    }
    // Pairs must be one to one. References 5, 5 against 8, 9 fail here on the second step, because
    // 5 is already paired with 8; 5, 6 against 8, 8 fail on the next line.
    if (auto it = _paired.find(x.ref); it != _paired.end()) return it->second == y.ref;
    if (_pairedBack.count(y.ref)) return false;
    // Paired before descending, so a cycle that comes back to these objects ends at the lookup
    // above.
    Pair(x.ref, y.ref);
    const Object* ox = _a.Find(x.ref);
    const Object* oy = _b.Find(y.ref);
    // Equal value counts are required here, so the element loop at the end can index both sides.
    if (!ox || !oy || ox->kind != oy->kind || ox->values.size() != oy->values.size()) return false;
    if (ox->kind == Object::Kind::String) return ox->text == oy->text;
    if (ox->kind == Object::Kind::Array && !SameType(ox->elementType, oy->elementType)) return false;
    if (ox->kind == Object::Kind::Class) {
      if (ox->meta->name != oy->meta->name || !SameLibrary(ox->meta->libraryId, oy->meta->libraryId) ||
          ox->meta->members.size() != oy->meta->members.size())
        return false;
      for (std::size_t i = 0; i < ox->meta->members.size(); ++i)
        if (ox->meta->members[i].name != oy->meta->members[i].name ||
            !SameType(ox->meta->members[i].type, oy->meta->members[i].type))
          return false;
    }
    for (std::size_t i = 0; i < ox->values.size(); ++i)
      if (!SameValue(ox->values[i], oy->values[i])) return false;
    return true;
  }

  const Graph& _a;
  const Graph& _b;
  std::int32_t _ownA, _ownB;
  std::unordered_map<std::int32_t, std::int32_t> _paired;
  std::unordered_map<std::int32_t, std::int32_t> _pairedBack;
};

}  // namespace

bool KeptMembers::operator==(const KeptMembers& o) const {
  // With nothing kept on either side the graphs and ids do not matter.
  if (empty() || o.empty()) return empty() && o.empty();
  // One shared graph needs no deep comparison: the same ids and positions name the same data.
  if (graph == o.graph) return rootId == o.rootId && root == o.root && statsId == o.statsId && stats == o.stats;
  if (!graph || !o.graph) return false;
  const Object* ra = graph->Find(rootId);
  const Object* rb = o.graph->Find(o.rootId);
  if (!ra || !rb || ra->kind != Object::Kind::Class || rb->kind != Object::Kind::Class) return false;
  KeptComparer c(*graph, ra->meta->libraryId, *o.graph, rb->meta->libraryId);
  c.Pair(rootId, o.rootId);
  // The stats are paired even when they kept no members themselves, because a kept value of the
  // root may point at them.
  const Object* sa = graph->Find(statsId);
  const Object* sb = o.graph->Find(o.statsId);
  if (sa && sb) c.Pair(statsId, o.statsId);
  if (!c.Members(*ra, root, *rb, o.root)) return false;
  if (stats.empty() && o.stats.empty()) return true;
  // The root's members already match at this point; if either side kept stats members, both stats
  // objects must exist and agree.
  return sa && sb && c.Members(*sa, stats, *sb, o.stats);
}

// Starts at 4 and doubles: 1 gives 4, 5 gives 8, 9 gives 16. Zero entries need no slots.
std::int32_t PlayerDataFormatter::ListCapacity(std::size_t count) {
  if (count == 0) return 0;
  std::size_t capacity = 4;
  while (capacity < count) capacity *= 2;
  return static_cast<std::int32_t>(capacity);
}

std::vector<std::uint8_t> PlayerDataFormatter::Serialize(const PlayerData& data) const {
  std::vector<std::uint8_t> out;
  GraphWriter(out).Write(data);
  return out;
}

PlayerData PlayerDataFormatter::Deserialize(std::span<const std::uint8_t> bytes) const {
  // Held by a shared pointer so that the record can keep the graph alive after this call and
  // copies of the record can share it.
  auto g = std::make_shared<const Graph>(NrbfReader::Parse(bytes));
  PlayerData d = GraphMapper(*g).Map();
  // Map records object ids even when nothing was kept. Resetting Kept clears them, and the graph
  // is then released on return.
  if (d.Kept.empty())
    d.Kept = {};
  else
    d.Kept.graph = std::move(g);
  return d;
}

}  // namespace Profile
