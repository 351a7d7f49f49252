/*
 * Converts the player record to and from the .NET binary serialization format (NRBF). For writing,
 * GraphWriter emits the root object with its values in declared order, then drains a queue of
 * referenced objects. For reading, NrbfReader parses the bytes into a graph and GraphMapper picks
 * members by name, so file order does not matter and unknown members are skipped. A known member
 * of the wrong type throws NrbfError.
 */
#include "profile/PlayerDataFormatter.h"

#include <deque>
#include <functional>
#include <string>

#include "profile/nrbf/NrbfError.h"
#include "profile/nrbf/NrbfReader.h"
#include "profile/nrbf/NrbfWriter.h"

namespace Profile {
using namespace Nrbf;
namespace {

// Must equal the id that Write draws for the library: the root takes 1 and the library 2. Class
// records name their library by this number.
constexpr std::int32_t kLibraryId = 2;

// The .NET name of a List with one type argument, given as class and library. GraphMapper::List
// tests for the same text up to the comma, so the two must change together.
std::string ListClassName() {
  return std::string("System.Collections.Generic.List`1[[") + PlayerDataFormatter::LevelTrackDataClass + ", " +
         PlayerDataFormatter::LibraryName + "]]";
}

// Values are stored without names, in this order, so the list must match the sequence of value
// writes in GraphWriter::Write. A new member needs an entry here, a write there and a branch in
// GraphMapper::Map.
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

  // With every optional present, ids run: root 1, library 2, Name 3, list 4, theme 5, stats 6. The
  // queue then writes the list, which reserves 7 for its array, then the stats, then the array.
  // The queued jobs refer to d and are all run before this returns.
  void Write(const PlayerData& d) {
    const std::int32_t rootId = _next++;
    _w.Header(rootId);
    _w.Library(_next++, PlayerDataFormatter::LibraryName);
    auto members = PlayerDataMembers();
    _w.ClassWithMembersAndTypes(rootId, PlayerDataFormatter::PlayerDataClass, members, kLibraryId);
    String(d.Name);
    _w.Int32(d.VisualLevelIndex);
    _w.Int32(d.CurrentLevelIndex);
    _w.Boolean(d.CurrentLevelIsRandom);
    // An absent list is written as null in place and uses no id.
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
    if (d.StatsData)
      Later([this, &d](std::int32_t id) { Stats(id, *d.StatsData); });
    else
      _w.ObjectNull();
    _w.Boolean(d.ShouldStartBigger);
    _w.Int32(d.Version);
    // The queue is tested again after each job because the list job adds the array job behind the
    // stats.
    while (!_queue.empty()) {
      auto job = std::move(_queue.front());
      _queue.pop_front();
      job.write(job.id);
    }
    _w.MessageEnd();
  }

 private:
  struct Job {
    std::int32_t id;
    std::function<void(std::int32_t)> write;
  };

  // Reserves the id and writes the reference at the member's place, while the object's body waits
  // in the queue. What the job refers to must live until then.
  void Later(std::function<void(std::int32_t)> write) {
    std::int32_t id = _next++;
    _w.MemberReference(id);
    _queue.push_back({id, std::move(write)});
  }

  // A string is written in place, not queued. Each one gets a fresh id, even when its text equals
  // an earlier one; an absent one takes none.
  void String(const std::optional<std::string>& s) {
    if (s)
      _w.ObjectString(_next++, *s);
    else
      _w.ObjectNull();
  }

  // Writes the three fields of a .NET List: the backing array, the number of used entries and the
  // modification counter. The array may be longer than the used count.
  void List(std::int32_t id, const std::vector<Data::Levels::LevelTrackData>& list) {
    const std::vector<MemberDecl> members = {
        {"_items", MemberType::Class(std::string(PlayerDataFormatter::LevelTrackDataClass) + "[]", kLibraryId)},
        {"_size", MemberType::Of(PrimitiveType::Int32)},
        {"_version", MemberType::Of(PrimitiveType::Int32)},
    };
    _w.SystemClassWithMembersAndTypes(id, ListClassName(), members);
    Later([this, &list](std::int32_t arrayId) { Items(arrayId, list); });
    _w.Int32(static_cast<std::int32_t>(list.size()));
    _w.Int32(static_cast<std::int32_t>(list.size()));  // one modification per appended entry
  }

  void Stats(std::int32_t id, const StatsData& s) {
    const std::vector<MemberDecl> members = {
        {"Kills", MemberType::Of(PrimitiveType::Int32)},
        {"BestKills", MemberType::Of(PrimitiveType::Int32)},
    };
    _w.ClassWithMembersAndTypes(id, PlayerDataFormatter::StatsDataClass, members, kLibraryId);
    _w.Int32(s.Kills);
    _w.Int32(s.BestKills);
  }

  void Items(std::int32_t id, const std::vector<Data::Levels::LevelTrackData>& list) {
    // The array is written at full capacity. Five entries give 8 elements, the last three holding
    // a null LevelId and a count of 0, because value-type slots cannot be null.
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
      // The shared counter still advances: if it stands at 8, the element is -8 and its LevelId
      // string, if present, gets 9.
      std::int32_t elementId = -(_next++);
      // The first element carries the member layout and later ones point back to it by id. 0 can
      // mean "none yet" because the counter starts at 1, so no element has id 0.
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
};

// --- reading ---------------------------------------------------------------

class GraphMapper {
 public:
  explicit GraphMapper(const Graph& g) : _g(g) {}

  // Starts from a default record, so a member the file lacks keeps its zero or absent value.
  PlayerData Map() {
    const Object& root = ClassObject(_g.rootId, PlayerDataFormatter::PlayerDataClass, "the root object");
    PlayerData d;
    const auto& members = root.meta->members;
    for (std::size_t i = 0; i < members.size(); ++i) {
      const std::string& n = members[i].name;
      // A class object's values run parallel to the members of its metadata.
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
        d.StatsData = Stats(v);
      else if (n == "ShouldStartBigger")
        d.ShouldStartBigger = Bool(v, n);
      else if (n == "Version")
        d.Version = Int32(v, n);
    }
    return d;
  }

 private:
  // Being noreturn, it lets callers use the value straight after their check.
  [[noreturn]] static void WrongType(const std::string& member) {
    throw NrbfError("member " + member + " has the wrong type");
  }

  // Types must match exactly: an Int64 stored under an Int32 member throws and is not narrowed.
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
    if (v.IsNull()) return std::nullopt;
    // A value that is not a reference, or whose id is not in the graph, leaves o null and ends in
    // the same error as a non-string object.
    const Object* o = v.kind == Value::Kind::Reference ? _g.Find(v.ref) : nullptr;
    if (!o || o->kind != Object::Kind::String) WrongType(n);
    return o->text;
  }

  // Follows a reference to whatever object it names; callers check the kind. The text in what only
  // serves the error message.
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

  std::optional<StatsData> Stats(const Value& v) const {
    if (v.IsNull()) return std::nullopt;
    // Goes back through the id so that ClassObject can check kind and class name.
    const Object& o = ClassObject(Referenced(v, "StatsData").id, PlayerDataFormatter::StatsDataClass, "StatsData");
    StatsData s;
    for (std::size_t i = 0; i < o.meta->members.size(); ++i) {
      const std::string& n = o.meta->members[i].name;
      if (n == "Kills")
        s.Kills = Int32(o.values[i], n);
      else if (n == "BestKills")
        s.BestKills = Int32(o.values[i], n);
    }
    return s;
  }

  std::optional<std::vector<Data::Levels::LevelTrackData>> List(const Value& v) const {
    if (v.IsNull()) return std::nullopt;
    const Object& list = Referenced(v, "LevelTrackDatas");
    static const std::string prefix =
        std::string("System.Collections.Generic.List`1[[") + PlayerDataFormatter::LevelTrackDataClass + ",";
    // rfind with position 0 is a starts-with test. The prefix ends in a comma, so a longer class
    // name with the same beginning fails, while the library name after it may differ.
    if (list.kind != Object::Kind::Class || list.meta->name.rfind(prefix, 0) != 0)
      throw NrbfError("LevelTrackDatas is not a list of level track records");
    const Value* items = list.Member("_items");
    const Value* size = list.Member("_size");
    if (!items || !size) throw NrbfError("LevelTrackDatas lacks _items or _size");
    const Object& array = Referenced(*items, "_items");
    if (array.kind != Object::Kind::Array) WrongType("_items");
    const std::int32_t count = Int32(*size, "_size");
    // Checked before the reserve and the loop, which rely on it to stay inside the array. Slots
    // past the count are spare capacity and are not read: a count of 5 in an array of 8 yields 5
    // records.
    if (count < 0 || static_cast<std::size_t>(count) > array.values.size())
      throw NrbfError("LevelTrackDatas has a count beyond its array");
    // Called only for its type check; the number is dropped, and a list without the member is
    // accepted.
    if (const Value* version = list.Member("_version")) Int32(*version, "_version");
    std::vector<Data::Levels::LevelTrackData> out;
    out.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
      const Value& e = array.values[static_cast<std::size_t>(i)];
      // Records are value types, so a null within the count is an error; nulls past it go
      // unnoticed.
      if (e.IsNull()) throw NrbfError("a level track record is missing");
      const Object& rec = ClassObject(Referenced(e, "a level track record").id,
                                      PlayerDataFormatter::LevelTrackDataClass, "a level track record");
      Data::Levels::LevelTrackData t;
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

}  // namespace

// Follows how a .NET List grows when filled one entry at a time: 0 stays 0, 1 to 4 give 4, 5 gives
// 8 and 9 gives 16.
std::int32_t PlayerDataFormatter::ListCapacity(std::size_t count) {
  if (count == 0) return 0;
  std::size_t capacity = 4;
  while (capacity < count) capacity *= 2;
  return static_cast<std::int32_t>(capacity);
}

std::vector<std::uint8_t> PlayerDataFormatter::Serialize(const PlayerData& data) const {
  std::vector<std::uint8_t> out;
  // The writer fills out by reference and has run its whole queue when Write returns.
  GraphWriter(out).Write(data);
  return out;
}

PlayerData PlayerDataFormatter::Deserialize(std::span<const std::uint8_t> bytes) const {
  // The graph needs a named local because the mapper refers to it. The returned record owns its
  // strings and lists, so nothing in it depends on the graph or the input bytes.
  Graph g = NrbfReader::Parse(bytes);
  return GraphMapper(g).Map();
}

}  // namespace Profile
