/*
 * Checks how a player's profile is written to and read from the .NET binary format. Most streams
 * are made by hand: a list of members, each a declaration with a function that writes its value,
 * goes through Stream, which frames them as a root object, and Decode turns the bytes back into a
 * record. Ids tie a stream together, so a reference written among the members has to match an
 * object written inline or by the callback that runs after the root. The tests cover the exact
 * layout, round trips, streams the reader accepts, unknown members that must survive a save, and
 * malformed streams that must end in a format error.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "ProfileTestSupport.h"
#include "profile/PlayerDataFormatter.h"
#include "profile/nrbf/NrbfError.h"
#include "profile/nrbf/NrbfGraph.h"
#include "profile/nrbf/NrbfReader.h"
#include "profile/nrbf/NrbfWriter.h"

using namespace Profile;
using namespace Profile::Nrbf;
using ProfileTests::Dump;

namespace {

const char* kLib = PlayerDataFormatter::LibraryName;

// A hand-made stream with a Profile.PlayerData root whose members the test
// chooses; each member writes its own value.
struct Member {
  // Goes into the root's class record, ahead of all the values. It has to agree with what value
  // writes, because primitive values carry no type of their own in the stream.
  MemberDecl decl;
  // Runs later, inside Stream, so the helpers below capture their arguments by copy.
  std::function<void(NrbfWriter&)> value;
};

// The root is object 1 and the library is number 2 in every stream made here, so tests number
// their own objects from 3 up. The after callback writes the objects that members only refer to.
std::vector<std::uint8_t> Stream(const std::vector<Member>& members, const std::function<void(NrbfWriter&)>& after = {},
                                 const char* rootClass = PlayerDataFormatter::PlayerDataClass,
                                 const char* library = kLib) {
  std::vector<std::uint8_t> out;
  NrbfWriter w(out);
  // Names object 1 as the root; the class record below must carry the same id.
  w.Header(1);
  w.Library(2, library);
  // The class record lists every name and type before the first value, so the declarations are
  // gathered in a pass of their own.
  std::vector<MemberDecl> decls;
  for (const auto& m : members) decls.push_back(m.decl);
  w.ClassWithMembersAndTypes(1, rootClass, decls, 2);
  for (const auto& m : members) m.value(w);
  // An empty std::function tests false, so streams whose members stand alone need no callback.
  if (after) after(w);
  w.MessageEnd();
  return out;
}

// The value is four bare bytes with no record around them; the reader knows what they are from the
// declaration alone.
Member Int(const char* name, std::int32_t v) {
  return {{name, MemberType::Of(PrimitiveType::Int32)}, [v](NrbfWriter& w) { w.Int32(v); }};
}
// Writes the string in place as an object with its own id. The id must be free in the stream, and
// a later MemberReference to it shares the string.
Member Str(const char* name, std::int32_t id, std::string v) {
  return {{name, MemberType::String()}, [id, v](NrbfWriter& w) { w.ObjectString(id, v); }};
}
// Writes only the id. The object itself may come later in the stream, usually from Stream's after
// callback.
Member Ref(const char* name, MemberType type, std::int32_t id) {
  return {{name, std::move(type)}, [id](NrbfWriter& w) { w.MemberReference(id); }};
}

// Class types name their library by number, so this fits only streams in which library 2 has been
// declared, as Stream does.
MemberType StatsType() { return MemberType::Class(PlayerDataFormatter::StatsDataClass, 2); }

// The two values follow in the order of the declarations; the stream holds nothing else to tell
// one from the other.
void WriteStats(NrbfWriter& w, std::int32_t id, std::int32_t kills, std::int32_t best) {
  std::vector<MemberDecl> m = {{"Kills", MemberType::Of(PrimitiveType::Int32)},
                               {"BestKills", MemberType::Of(PrimitiveType::Int32)}};
  w.ClassWithMembersAndTypes(id, PlayerDataFormatter::StatsDataClass, m, 2);
  w.Int32(kills);
  w.Int32(best);
}

// Only the reference to object 6: a stream using this must also call WriteFlagsAndWords, or the id
// stays undefined.
Member FlagsMember() {
  return {{"Flags", MemberType{BinaryType::PrimitiveArray, PrimitiveType::Int16, {}, 0}},
          [](NrbfWriter& w) { w.MemberReference(6); }};
}
// Refers to object 7, which WriteFlagsAndWords writes as well.
Member WordsMember() {
  return {{"Words", MemberType{BinaryType::StringArray, PrimitiveType::None, {}, 0}},
          [](NrbfWriter& w) { w.MemberReference(7); }};
}

// The arrays behind the "Flags" (object 6) and "Words" (object 7) members of
// the tests below: three shorts, and a string, two nulls and the string again.
void WriteFlagsAndWords(NrbfWriter& w) {
  // These arrays use the ids 6 and 7, and the string inside takes 9, so a test calling this must
  // keep its other objects off all three.
  w.ArraySinglePrimitive(6, 3, PrimitiveType::Int16);
  w.Int16(1), w.Int16(-2), w.Int16(3);
  w.ArraySingleString(7, 4);
  w.ObjectString(9, "a");
  // One record fills two slots, so the string, this run and the reference make up the four
  // elements declared.
  w.NullMultiple(2);
  w.MemberReference(9);
}

// Uses a new formatter for each call, so nothing can carry over from one stream to the next.
PlayerData Decode(const std::vector<std::uint8_t>& bytes) { return PlayerDataFormatter().Deserialize(bytes); }

// --- the layout ---------------------------------------------------------------

// The golden file was written by Mono's BinaryFormatter from the same record
// (see tests/profile/peer/ProfilePeer.cs).
PlayerData GoldenRecord() {
  // These values must stay the same as those in the golden file. Changing one here means writing
  // that file again with the peer program.
  PlayerData d;
  d.Name = "Ab";
  d.VisualLevelIndex = 3;
  d.LevelTrackDatas = std::vector<Data::Levels::LevelTrackData>{{"L1", 2}, {"L2", 5}};
  d.CurrentThemeId = "T";
  d.LastCancelTime = -2;
  d.StatsData = StatsData{1, 4};
  d.Version = 1;
  return d;
}

TEST(PlayerDataFormatter, WritesTheBinaryFormatterLayoutByteForByte) {
  auto golden = ProfileTests::ReadFile(ProfileTests::SourceDir() / "tests/profile/data/mono_typical.dat");
  auto ours = PlayerDataFormatter().Serialize(GoldenRecord());
  // The sizes are compared first and with ASSERT, so that the loop below can index both buffers by
  // the same position.
  ASSERT_EQ(ours.size(), golden.size());
  for (std::size_t i = 0; i < ours.size(); ++i) ASSERT_EQ(ours[i], golden[i]) << "first difference at byte " << i;
  // The golden file is also read, so an error made the same way in writing and reading would still
  // show against Mono's bytes.
  EXPECT_EQ(Dump(Decode(golden)), Dump(GoldenRecord()));
}

TEST(PlayerDataFormatter, StartsWithHeaderAndLibraryAndEndsWithMessageEnd) {
  auto bytes = PlayerDataFormatter().Serialize(PlayerData{});
  const std::vector<std::uint8_t> header = {0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0,
                                            0,    0, 0, 0, 0, 0,    0x0C, 2,    0,    0, 0};
  ASSERT_GT(bytes.size(), header.size());
  EXPECT_TRUE(std::equal(header.begin(), header.end(), bytes.begin()));
  // The byte after the 22 fixed ones is the length of the library name, and the text starts one
  // further on. The name has 62 characters, which fits a length prefix of one byte.
  std::string lib(reinterpret_cast<const char*>(bytes.data()) + header.size() + 1, bytes[header.size()]);
  EXPECT_EQ(lib, "Dashers, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
  EXPECT_EQ(bytes.back(), 0x0B);
}

TEST(PlayerDataFormatter, ListCapacityGrowsLikeThePlatformList) {
  // The list's array is stored at its full capacity, spare slots included, so a wrong capacity
  // would change the file. It starts at 4 and doubles when full: 4 items still fit in 4, 5 need 8,
  // 9 need 16 and 17 need 32.
  const std::pair<std::size_t, std::int32_t> cases[] = {{0, 0}, {1, 4}, {4, 4}, {5, 8}, {8, 8}, {9, 16}, {17, 32}};
  for (auto [count, capacity] : cases) EXPECT_EQ(PlayerDataFormatter::ListCapacity(count), capacity) << count;
}

struct RoundTripCase {
  const char* name;
  // A function and not a record, so the record is built when its test runs and not while the tests
  // are being registered.
  std::function<PlayerData()> make;
};
// GoogleTest finds this by argument lookup and prints the case name; otherwise it would show the
// parameter as raw bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class PlayerDataRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Dump gives a readable difference when a field is lost, while the equality operator also compares
// the kept members, which Dump leaves out.
TEST_P(PlayerDataRoundTrip, ReadsBackWhatItWrote) {
  PlayerData d = GetParam().make();
  PlayerDataFormatter f;
  PlayerData back = f.Deserialize(f.Serialize(d));
  EXPECT_EQ(Dump(back), Dump(d));
  EXPECT_TRUE(back == d);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerDataRoundTrip,
    ::testing::Values(
        RoundTripCase{"AllZero", [] { return PlayerData{}; }},
        RoundTripCase{"Typical", [] { return ProfileTests::Typical(); }},
        RoundTripCase{"Unicode",
                      [] {
                        PlayerData d;
                        // Together with the theme and the level id below, this covers UTF-8
                        // sequences of two, three and four bytes.
                        d.Name = "J\xC3\xBCrgen\xF0\x9F\x98\x80";                   // Jürgen and an emoji
                        d.CurrentThemeId = "\xE3\x83\x86\xE3\x83\xBC\xE3\x83\x9E";  // katakana
                        d.LevelTrackDatas = std::vector<Data::Levels::LevelTrackData>{{"\xC3\xA9t\xC3\xA9", 1}};
                        return d;
                      }},
        RoundTripCase{"EmptyListAndEmptyStrings",
                      [] {
                        PlayerData d;
                        d.Name = "";
                        d.CurrentThemeId = "";
                        // A list that is present but empty must not come back as no list at all.
                        // The same holds for the stats below, present with both values zero.
                        d.LevelTrackDatas.emplace();
                        d.StatsData = StatsData{};
                        return d;
                      }},
        RoundTripCase{"ManyTracksAndNullIds",
                      [] {
                        PlayerData d;
                        d.LevelTrackDatas.emplace();
                        // Seventeen tracks need a capacity of 32, so 15 spare slots go into the
                        // file as nulls. Ids 0, 5, 10 and 15 are null inside tracks that do exist,
                        // which must not be confused with those empty slots.
                        for (int i = 0; i < 17; ++i)
                          d.LevelTrackDatas->push_back(
                              {i % 5 == 0 ? std::nullopt : std::optional<std::string>("lvl" + std::to_string(i)), i});
                        return d;
                      }},
        RoundTripCase{"Extremes",
                      [] {
                        PlayerData d = ProfileTests::Typical();
                        d.VisualLevelIndex = INT32_MIN;
                        d.SoftCurrency = INT32_MAX;
                        d.LastCancelTime = INT64_MIN;
                        d.StatsData = StatsData{INT32_MAX, INT32_MIN};
                        // Each prefix byte holds seven bits of the length, so one byte reaches
                        // 127, and 300 is 2 * 128 + 44.
                        d.Name = std::string(300, 'x');  // a two-byte length prefix
                        return d;
                      }}),
    [](const auto& p) { return std::string(p.param.name); });

// --- what the reader accepts -------------------------------------------------

TEST(PlayerDataFormatterReading, MapsMembersByNameWhateverTheirOrderAndIgnoresUnknownOnes) {
  // The members this build knows are mixed with ones it does not. The reader has to consume each
  // unknown value in full, whatever its kind, or the members after it would be read from the wrong
  // place; Name comes last to prove that.
  std::vector<Member> members = {
      Int("Version", 2),
      Member{{"Extra", MemberType::Of(PrimitiveType::Double)}, [](NrbfWriter& w) { w.Double(2.5); }},
      Str("CurrentThemeId", 3, "forest"),
      Ref("StatsData", StatsType(), 4),
      Int("SoftCurrency", 77),
      Ref("SomethingNew", MemberType::Class("Profile.FutureThing", 2), 5),
      FlagsMember(),
      WordsMember(),
      Member{{"Boxed", MemberType{BinaryType::Object, PrimitiveType::None, {}, 0}},
             [](NrbfWriter& w) {
               // A member declared as Object says nothing about what it holds, so the value brings
               // its own type ahead of its bytes.
               w.MemberPrimitiveTyped(PrimitiveType::Int64);
               w.Int64(9);
             }},
      Str("Name", 8, "Reordered"),
  };
  // Writes the objects 4, 5, 6 and 7 that the members above point forward to. An id left out here
  // would make the whole stream invalid.
  auto bytes = Stream(members, [](NrbfWriter& w) {
    WriteStats(w, 4, 3, 6);
    std::vector<MemberDecl> m = {{"Payload", MemberType::Of(PrimitiveType::Int32)}};
    w.ClassWithMembersAndTypes(5, "Profile.FutureThing", m, 2);
    w.Int32(1);
    WriteFlagsAndWords(w);
  });
  PlayerData d = Decode(bytes);
  EXPECT_EQ(d.Version, 2);
  EXPECT_EQ(d.CurrentThemeId, "forest");
  ASSERT_TRUE(d.StatsData);
  EXPECT_EQ(*d.StatsData, (StatsData{3, 6}));
  EXPECT_EQ(d.SoftCurrency, 77);
  EXPECT_EQ(d.Name, "Reordered");
  EXPECT_FALSE(d.LevelTrackDatas);  // missing members keep their zero value
  EXPECT_EQ(d.VisualLevelIndex, 0);
}

// A newer build's file: members and classes this build does not know, in the
// record, in its stats, in another library and inline, come back unchanged
// after ours when the record is written again.
TEST(PlayerDataFormatterForwardCompatibility, UnknownMembersAndClassesAreWrittenBackAsTheyWere) {
  std::vector<Member> members = {
      Str("Name", 3, "Newer"),
      Int("SoftCurrency", 55),
      Member{{"Extra", MemberType::Of(PrimitiveType::Double)}, [](NrbfWriter& w) { w.Double(2.5); }},
      Ref("StatsData", StatsType(), 4),
      Ref("SomethingNew", MemberType::Class("Profile.FutureThing", 2), 5),
      FlagsMember(),
      WordsMember(),
      Member{{"Boxed", MemberType{BinaryType::Object, PrimitiveType::None, {}, 0}},
             [](NrbfWriter& w) {
               // The format stores a decimal as text, so the type is followed by a string and not
               // by a fixed number of bytes.
               w.MemberPrimitiveTyped(PrimitiveType::Decimal);
               w.String("12.50");
             }},
      Member{{"Motto", MemberType::String()}, [](NrbfWriter& w) { w.MemberReference(3); }},  // shares Name's string
      Int("Version", 99),
  };
  auto bytes = Stream(members, [](NrbfWriter& w) {
    // The unknown Streak stands between the two known members, so reading BestKills correctly
    // depends on stepping over exactly eight bytes.
    std::vector<MemberDecl> stats = {{"Kills", MemberType::Of(PrimitiveType::Int32)},
                                     {"Streak", MemberType::Of(PrimitiveType::Int64)},
                                     {"BestKills", MemberType::Of(PrimitiveType::Int32)}};
    w.ClassWithMembersAndTypes(4, PlayerDataFormatter::StatsDataClass, stats, 2);
    w.Int32(1), w.Int64(-77), w.Int32(8);
    // The library has to be declared before the class records below that use number 20.
    w.Library(20, "Pets, Version=2.0.0.0, Culture=neutral, PublicKeyToken=null");
    std::vector<MemberDecl> future = {{"Payload", MemberType::Of(PrimitiveType::Int32)},
                                      {"Pet", MemberType::Class("Pets.Pet", 20)}};
    w.ClassWithMembersAndTypes(5, "Profile.FutureThing", future, 2);
    w.Int32(1);
    std::vector<MemberDecl> pet = {{"Kind", MemberType::String()}, {"Age", MemberType::Of(PrimitiveType::Byte)}};
    w.ClassWithMembersAndTypes(-30, "Pets.Pet", pet, 20);  // a value type, inline
    // Pet is a value type, so its fields come here, straight after its class record, and not in an
    // object written later.
    w.ObjectString(31, "cat");
    w.Byte(3);
    WriteFlagsAndWords(w);
  });
  PlayerData d = Decode(bytes);
  d.SoftCurrency = 60;  // this build's change
  auto written = PlayerDataFormatter().Serialize(d);

  // The written bytes are parsed into the bare object graph, because the decoded record shows only
  // the members this build knows as fields.
  Graph g = NrbfReader::Parse(written);
  const Object& root = *g.Root();
  // Throws when a member is gone, so that a lost member fails the test with its name and not
  // through a null pointer.
  auto member = [&](const Object& o, const char* name) -> const Value& {
    const Value* v = o.Member(name);
    if (!v) throw std::runtime_error(std::string("no member ") + name);
    return *v;
  };
  // Follows a reference by id. The ids in the new file need not be those of the stream above, so
  // the checks go through references and names and not through fixed numbers.
  auto object = [&](const Value& v) -> const Object& { return *g.Find(v.ref); };
  EXPECT_EQ(member(root, "SoftCurrency").AsInt32(), 60);
  EXPECT_EQ(member(root, "Version").AsInt32(), 99);
  EXPECT_EQ(member(root, "Extra").real, 2.5);
  const Object& thing = object(member(root, "SomethingNew"));
  EXPECT_EQ(thing.meta->name, "Profile.FutureThing");
  // The class must still belong to the game's library, looked up by name because its number could
  // differ in the new file.
  EXPECT_EQ(*g.LibraryName(thing.meta->libraryId), kLib);
  EXPECT_EQ(member(thing, "Payload").AsInt32(), 1);
  const Object& petObject = object(member(thing, "Pet"));
  EXPECT_EQ(petObject.meta->name, "Pets.Pet");
  EXPECT_EQ(*g.LibraryName(petObject.meta->libraryId), "Pets, Version=2.0.0.0, Culture=neutral, PublicKeyToken=null");
  // A value type must stay inline, with a negative id, and not turn into an object of its own that
  // is referred to.
  EXPECT_TRUE(petObject.inlined);
  EXPECT_LT(petObject.id, 0);
  EXPECT_EQ(*g.StringOf(member(petObject, "Kind")), "cat");
  EXPECT_EQ(member(petObject, "Age").bits, 3u);
  const Object& flags = object(member(root, "Flags"));
  ASSERT_EQ(flags.values.size(), 3u);
  // The raw bits are held in a wider field, so they are cut back to 16 bits to recover the sign.
  EXPECT_EQ(static_cast<std::int16_t>(flags.values[1].bits), -2);
  const Object& words = object(member(root, "Words"));
  ASSERT_EQ(words.values.size(), 4u);
  EXPECT_EQ(*g.StringOf(words.values[0]), "a");
  // The run of two nulls has been spread out into one null value for each slot.
  EXPECT_TRUE(words.values[1].IsNull() && words.values[2].IsNull());
  EXPECT_EQ(words.values[3].ref, words.values[0].ref);  // still one shared string
  EXPECT_EQ(g.Decimal(member(root, "Boxed")), "12.50");
  // Motto shared its string with Name, which this build writes itself, so the kept reference must
  // still lead to that string.
  EXPECT_EQ(*g.StringOf(member(root, "Motto")), "Newer");
  const Object& stats = object(member(root, "StatsData"));
  EXPECT_EQ(member(stats, "Streak").AsInt64(), -77);
  EXPECT_EQ(member(stats, "BestKills").AsInt32(), 8);
  // And it reads back as the same record with the same kept members.
  PlayerData back = Decode(written);
  EXPECT_EQ(Dump(back), Dump(d));
  EXPECT_TRUE(back == d);
  back.Kept.stats.clear();
  EXPECT_FALSE(back == d);  // the comparison sees the kept members
}

// A kept member may point back at the record or at its stats, which are
// written back in this build's layout: it must still point at them, and read
// back as equal. The file is a real profile whose member names were mutated;
// one of the list's members points at the record.
TEST(PlayerDataFormatterForwardCompatibility, KeptValuesPointingAtTheRecordOrItsStatsSurviveAWriteAndRead) {
  auto file = ProfileTests::ReadFile(ProfileTests::SourceDir() / "tests/profile/data/kept_member_points_at_record.dat");
  // The references form a circle: the record points at itself and twice at the stats, and the
  // stats point back at the record. Following them without keeping track of visited objects would
  // never end.
  auto made = Stream(
      {Int("SoftCurrency", 5), Ref("StatsData", StatsType(), 4),
       Ref("Self", MemberType::Class(PlayerDataFormatter::PlayerDataClass, 2), 1), Ref("MyStats", StatsType(), 4)},
      [](NrbfWriter& w) {
        // BestKills is left out on purpose: a known member may be missing while an unknown one is
        // present.
        std::vector<MemberDecl> stats = {{"Kills", MemberType::Of(PrimitiveType::Int32)},
                                         {"Owner", MemberType::Class("Profile.PlayerData", 2)}};
        w.ClassWithMembersAndTypes(4, PlayerDataFormatter::StatsDataClass, stats, 2);
        w.Int32(7);
        w.MemberReference(1);
      });
  for (const auto* bytes : {&file, &made}) {
    PlayerData d = Decode(*bytes);
    ASSERT_FALSE(d.Kept.empty());
    auto written = PlayerDataFormatter().Serialize(d);
    PlayerData back = Decode(written);
    EXPECT_EQ(Dump(back), Dump(d));
    EXPECT_TRUE(back == d);
    // Writing what was read back gives the same bytes, so a profile does not grow or shift from
    // one save to the next.
    EXPECT_EQ(PlayerDataFormatter().Serialize(back), written);
  }
  // The made one's kept references land on the written record and stats.
  Graph g = NrbfReader::Parse(PlayerDataFormatter().Serialize(Decode(made)));
  const Object& root = *g.Root();
  const Object& stats = *g.Find(root.Member("StatsData")->ref);
  // Compared with the ids in the written file, since the kept references must follow the record
  // and its stats to whatever ids they now have.
  EXPECT_EQ(root.Member("Self")->ref, root.id);
  EXPECT_EQ(root.Member("MyStats")->ref, stats.id);
  EXPECT_EQ(stats.Member("Owner")->ref, root.id);
  EXPECT_EQ(stats.Member("Kills")->AsInt32(), 7);
}

TEST(PlayerDataFormatterReading, FollowsSharedStringsRepeatedClassRecordsAndLateLibraries) {
  // Name and theme share one string object (as interned strings do); the list's
  // array holds null runs past its count; a second library record appears in
  // the middle of the member values.
  std::vector<Member> members = {
      Str("Name", 3, "same"),
      Ref("LevelTrackDatas",
          MemberType::SystemClass("System.Collections.Generic.List`1[[Data.Levels.LevelTrackData, Dashers]]"), 4),
      Ref("CurrentThemeId", MemberType::String(), 3),
      Member{{"Other", MemberType::Class("Other.Thing", 20)},
             [](NrbfWriter& w) {
               // A library record is not a value. The reader has to take it in and go on waiting
               // for the value of Other, or the members would shift by one.
               w.Library(20, "Other, Version=1.0.0.0");
               std::vector<MemberDecl> m = {{"X", MemberType::Of(PrimitiveType::Byte)}};
               w.ClassWithMembersAndTypes(-30, "Other.Thing", m, 20);
               w.Byte(1);
             }},
  };
  auto bytes = Stream(members, [](NrbfWriter& w) {
    std::vector<MemberDecl> list = {
        {"_items", MemberType::Class("Data.Levels.LevelTrackData[]", 2)},
        {"_size", MemberType::Of(PrimitiveType::Int32)},
        {"_version", MemberType::Of(PrimitiveType::Int32)},
    };
    // System classes belong to no declared library, so this record carries no library number,
    // unlike those of the game's own classes.
    w.SystemClassWithMembersAndTypes(4, "System.Collections.Generic.List`1[[Data.Levels.LevelTrackData, Dashers]]",
                                     list);
    w.MemberReference(5);
    // The count of items in use is 2, although the array behind it has 300 slots. The 40 after it
    // is the list's version, which has no effect on the tracks read.
    w.Int32(2);
    w.Int32(40);
    w.BinaryArraySingle(5, 300, MemberType::Class(PlayerDataFormatter::LevelTrackDataClass, 2));
    std::vector<MemberDecl> track = {{"LevelId", MemberType::String()},
                                     {"PassageCount", MemberType::Of(PrimitiveType::Int32)}};
    w.ClassWithMembersAndTypes(-6, PlayerDataFormatter::LevelTrackDataClass, track, 2);
    w.ObjectString(7, "first");
    w.Int32(1);
    // Takes its class and member list from object -6, so only the values follow. The earlier
    // object must already have been read.
    w.ClassWithId(-8, -6);
    w.MemberReference(3);  // the shared string again
    w.Int32(2);
    // Two tracks and 298 nulls fill the 300 slots exactly. The run is above 255, so its count does
    // not fit in one byte.
    w.NullMultiple(298);  // ObjectNullMultiple with a 32-bit count
  });
  PlayerData d = Decode(bytes);
  EXPECT_EQ(d.Name, "same");
  EXPECT_EQ(d.CurrentThemeId, "same");
  ASSERT_TRUE(d.LevelTrackDatas);
  // The list's own count decides the size, not the length of its array.
  ASSERT_EQ(d.LevelTrackDatas->size(), 2u);
  EXPECT_EQ((*d.LevelTrackDatas)[0], (Data::Levels::LevelTrackData{"first", 1}));
  EXPECT_EQ((*d.LevelTrackDatas)[1], (Data::Levels::LevelTrackData{"same", 2}));
}

// Records are matched by their class names: another build of the same classes
// under another library name is still the player's profile.
TEST(PlayerDataFormatterReading, AcceptsTheRecordsUnderAnyLibraryName) {
  const char* otherLib = "Game.Core, Version=2.1.0.0, Culture=neutral, PublicKeyToken=null";
  // The name of the generic list carries the library name inside its brackets, so comparing it
  // whole with this build's own list name would not match.
  const char* listClass = "System.Collections.Generic.List`1[[Data.Levels.LevelTrackData, Game.Core, Version=2.1.0.0]]";
  std::vector<Member> members = {
      Str("Name", 3, "Moved"),
      Int("SoftCurrency", 880),
      Ref("StatsData", StatsType(), 4),
      Ref("LevelTrackDatas", MemberType::SystemClass(listClass), 5),
  };
  // The other library is still declared as number 2, so StatsType and the class records below work
  // unchanged; only the text of the name differs.
  auto bytes = Stream(
      members,
      [listClass](NrbfWriter& w) {
        WriteStats(w, 4, 2, 9);
        std::vector<MemberDecl> list = {{"_items", MemberType::Class("Data.Levels.LevelTrackData[]", 2)},
                                        {"_size", MemberType::Of(PrimitiveType::Int32)},
                                        {"_version", MemberType::Of(PrimitiveType::Int32)}};
        w.SystemClassWithMembersAndTypes(5, listClass, list);
        w.MemberReference(6);
        w.Int32(1);
        w.Int32(1);
        w.BinaryArraySingle(6, 1, MemberType::Class(PlayerDataFormatter::LevelTrackDataClass, 2));
        std::vector<MemberDecl> track = {{"LevelId", MemberType::String()},
                                         {"PassageCount", MemberType::Of(PrimitiveType::Int32)}};
        w.ClassWithMembersAndTypes(-7, PlayerDataFormatter::LevelTrackDataClass, track, 2);
        w.ObjectString(8, "level_02");
        w.Int32(6);
      },
      PlayerDataFormatter::PlayerDataClass, otherLib);
  PlayerData d = Decode(bytes);
  EXPECT_EQ(d.Name, "Moved");
  EXPECT_EQ(d.SoftCurrency, 880);
  ASSERT_TRUE(d.StatsData);
  EXPECT_EQ(*d.StatsData, (StatsData{2, 9}));
  ASSERT_TRUE(d.LevelTrackDatas);
  ASSERT_EQ(d.LevelTrackDatas->size(), 1u);
  EXPECT_EQ((*d.LevelTrackDatas)[0], (Data::Levels::LevelTrackData{"level_02", 6}));
}

// A damaged name must not cost the player the whole profile, so bad bytes are replaced and the
// record is still accepted.
TEST(PlayerDataFormatterReading, InvalidUtf8BecomesReplacementCharacters) {
  auto bytes = Stream({{{"Name", MemberType::String()}, [](NrbfWriter& w) {
                          // The literal is split because b is a hexadecimal digit and would be
                          // read as part of the escape before it. 0xFF cannot occur in UTF-8, and
                          // 0xC3 opens a two-byte sequence that the string then cuts off.
                          w.ObjectString(3, std::string("a\xFF"
                                                        "b\xC3",
                                                        4));
                        }}});
  // Each bad byte turns into the three bytes of U+FFFD, so the 4 bytes stored become 8.
  EXPECT_EQ(Decode(bytes).Name,
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
}

// --- what the reader refuses -------------------------------------------------

struct RefusalCase {
  const char* name;
  // Ties each case to its own reason: a stream refused for some other fault fails the test, so the
  // damage must be the first thing the reader meets.
  const char* why;  // part of the error message
  std::function<std::vector<std::uint8_t>()> bytes;
};
// Keeps the test output to the case name, as for the round trips.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class PlayerDataRefusal : public ::testing::TestWithParam<RefusalCase> {};

// EXPECT_THROW could not look at the message, hence the try block. Any other exception type is not
// caught here and fails the test.
TEST_P(PlayerDataRefusal, ThrowsAFormatError) {
  auto bytes = GetParam().bytes();
  try {
    Decode(bytes);
    ADD_FAILURE() << "accepted";
  } catch (const NrbfError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().why), std::string::npos) << e.what();
  }
}

// A complete file for the cases that damage a good one, so that the damage is all that can be
// wrong with it.
std::vector<std::uint8_t> Valid() { return PlayerDataFormatter().Serialize(ProfileTests::Typical()); }

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerDataRefusal,
    ::testing::Values(
        RefusalCase{"Empty", "ends early", [] { return std::vector<std::uint8_t>{}; }},
        RefusalCase{"TrailingGarbage", "after the message end",
                    [] {
                      auto b = Valid();
                      b.push_back(0);
                      return b;
                    }},
        RefusalCase{"NoMessageEnd", "ends early",
                    [] {
                      auto b = Valid();
                      b.pop_back();
                      return b;
                    }},
        RefusalCase{"UnknownRecordType", "unknown record type 0x33",
                    [] { return Stream({Int("Version", 1)}, [](NrbfWriter& w) { w.Byte(0x33); }); }},
        RefusalCase{"MethodCallRecord", "unknown record type 0x15",
                    [] { return Stream({Int("Version", 1)}, [](NrbfWriter& w) { w.Byte(21); }); }},
        RefusalCase{"UntypedClassRecord", "without member types",
                    [] {
                      return Stream({Ref("StatsData", StatsType(), 3)}, [](NrbfWriter& w) {
                        // This kind of class record gives member names without their types, so the
                        // values could not be told apart. Its fields are written one by one: id,
                        // name, a member count of zero and the library.
                        w.Record(RecordType::ClassWithMembers);
                        w.Int32(3);
                        w.String(PlayerDataFormatter::StatsDataClass);
                        w.Int32(0);
                        w.Int32(2);
                      });
                    }},
        RefusalCase{"AnotherRootClass", "not a Profile.PlayerData",
                    [] { return Stream({Int("Version", 1)}, {}, "Profile.SomethingElse"); }},
        RefusalCase{"StringRoot", "not a class object",
                    [] {
                      std::vector<std::uint8_t> out;
                      NrbfWriter w(out);
                      w.Header(1);
                      // The string has the id that the header names as root, so the stream itself
                      // is well formed and is refused only for what its root is.
                      w.ObjectString(1, "not a record");
                      w.MessageEnd();
                      return out;
                    }},
        RefusalCase{"IntWhereStringExpected", "Name has the wrong type", [] { return Stream({Int("Name", 5)}); }},
        RefusalCase{"Int64WhereInt32Expected", "SoftCurrency has the wrong type",
                    [] {
                      // The declaration and the value agree here, so the stream parses. It is the
                      // mapping to the record that refuses it and does not narrow the number, even
                      // though 5 would fit.
                      return Stream({{{"SoftCurrency", MemberType::Of(PrimitiveType::Int64)},
                                      [](NrbfWriter& w) { w.Int64(5); }}});
                    }},
        RefusalCase{"BoolWhereInt64Expected", "LastCancelTime has the wrong type",
                    [] {
                      return Stream({{{"LastCancelTime", MemberType::Of(PrimitiveType::Boolean)},
                                      [](NrbfWriter& w) { w.Boolean(true); }}});
                    }},
        RefusalCase{"StringWhereStatsExpected", "StatsData is not a class object",
                    [] {
                      // Declared as Object, so a string is a legal value for the stream, and the
                      // refusal comes only when stats are looked for.
                      return Stream({{{"StatsData", MemberType{BinaryType::Object, PrimitiveType::None, {}, 0}},
                                      [](NrbfWriter& w) { w.ObjectString(3, "x"); }}});
                    }},
        RefusalCase{"StatsPointingBackAtTheRoot", "not a Profile.StatsData",
                    [] { return Stream({Ref("StatsData", StatsType(), 1)}); }},
        RefusalCase{"ListWhoseItemsAreTheList", "_items has the wrong type",
                    [] {
                      return Stream({Ref("LevelTrackDatas", MemberType::SystemClass("x"), 3)}, [](NrbfWriter& w) {
                        std::vector<MemberDecl> list = {{"_items", MemberType::SystemClass("x")},
                                                        {"_size", MemberType::Of(PrimitiveType::Int32)}};
                        w.SystemClassWithMembersAndTypes(
                            3, "System.Collections.Generic.List`1[[Data.Levels.LevelTrackData, Dashers]]", list);
                        // The list gives itself as its array. The kind of object has to be checked
                        // before its elements are read as tracks.
                        w.MemberReference(3);
                        w.Int32(0);
                      });
                    }},
        RefusalCase{"ListCountBeyondItsArray", "count beyond its array",
                    [] {
                      const char* listClass =
                          "System.Collections.Generic.List`1[[Data.Levels.LevelTrackData, Dashers]]";
                      return Stream(
                          {Ref("LevelTrackDatas", MemberType::SystemClass(listClass), 3)}, [listClass](NrbfWriter& w) {
                            std::vector<MemberDecl> list = {
                                {"_items", MemberType::Class("Data.Levels.LevelTrackData[]", 2)},
                                {"_size", MemberType::Of(PrimitiveType::Int32)}};
                            w.SystemClassWithMembersAndTypes(3, listClass, list);
                            w.MemberReference(4);
                            // Claims two items while the array below has a single slot, so
                            // trusting the count would read past its end.
                            w.Int32(2);
                            w.BinaryArraySingle(4, 1, MemberType::Class(PlayerDataFormatter::LevelTrackDataClass, 2));
                            std::vector<MemberDecl> track = {{"LevelId", MemberType::String()},
                                                             {"PassageCount", MemberType::Of(PrimitiveType::Int32)}};
                            w.ClassWithMembersAndTypes(-5, PlayerDataFormatter::LevelTrackDataClass, track, 2);
                            w.ObjectNull();
                            w.Int32(1);
                          });
                    }},
        RefusalCase{"DanglingReference", "undefined object 99",
                    [] { return Stream({Ref("StatsData", StatsType(), 99)}); }},
        RefusalCase{"DuplicateObjectId", "appears twice",
                    [] {
                      return Stream({Str("Name", 3, "a"), Str("CurrentThemeId", 3, "b")});
                    }},
        RefusalCase{"DuplicateMemberName", "'Version' of Profile.PlayerData appears twice",
                    [] {
                      return Stream({Int("Version", 1), Int("Version", 2)});
                    }},
        RefusalCase{"UnknownLibrary", "unknown library 77",
                    [] {
                      return Stream({{{"StatsData", StatsType()}, [](NrbfWriter& w) {
                                        // The member list is empty so that the library number, 77,
                                        // is the only thing wrong: Stream declares number 2 alone.
                                        std::vector<MemberDecl> m;
                                        w.ClassWithMembersAndTypes(3, PlayerDataFormatter::StatsDataClass, m, 77);
                                      }}});
                    }},
        RefusalCase{"ClassWithIdOfUnknownMetadata", "metadata 40 is not defined",
                    [] {
                      // Nothing in the stream has the id 40, so there is no member list to read
                      // the values by.
                      return Stream({{{"StatsData", StatsType()}, [](NrbfWriter& w) { w.ClassWithId(3, 40); }}});
                    }},
        RefusalCase{"NullRunInAClassMember", "run of nulls in a class member",
                    [] {
                      // A run of nulls makes sense only among array elements; a member is one slot
                      // and takes a single null.
                      return Stream({{{"Name", MemberType{BinaryType::Object, PrimitiveType::None, {}, 0}},
                                      [](NrbfWriter& w) { w.NullMultiple(3); }}});
                    }},
        RefusalCase{"NullRunPastTheArrayEnd", "past the end of the array",
                    [] {
                      return Stream({Ref("Words", MemberType{BinaryType::StringArray, PrimitiveType::None, {}, 0}, 3)},
                                    [](NrbfWriter& w) {
                                      w.ArraySingleString(3, 2);
                                      // Three nulls for two slots: the run must be checked against
                                      // the slots left before it is filled in.
                                      w.NullMultiple(3);
                                    });
                    }},
        RefusalCase{"HugeStringLength", "ends early",
                    [] {
                      return Stream({{{"Name", MemberType::String()}, [](NrbfWriter& w) {
                                        w.Record(RecordType::BinaryObjectString);
                                        w.Int32(3);
                                        // Four groups of seven set bits and then 7 shifted by 28
                                        // give 0x7FFFFFFF, the largest length a signed 32-bit
                                        // number can hold. The prefix itself is valid, so the
                                        // refusal has to come from comparing it with the bytes
                                        // that are left.
                                        for (std::uint8_t b : {0xFF, 0xFF, 0xFF, 0xFF, 0x07}) w.Byte(b);
                                      }}});
                    }},
        RefusalCase{"OverlongStringLengthPrefix", "string length out of range",
                    [] {
                      return Stream({{{"Name", MemberType::String()}, [](NrbfWriter& w) {
                                        w.Record(RecordType::BinaryObjectString);
                                        w.Int32(3);
                                        // Five groups of seven bits already cover 32 bits, so a
                                        // prefix that goes on into a sixth byte is refused
                                        // whatever value it adds up to.
                                        for (std::uint8_t b : {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}) w.Byte(b);
                                      }}});
                    }},
        RefusalCase{"HugePrimitiveArray", "longer than the stream",
                    [] {
                      // Claims 524288 values of eight bytes, 4 MiB, and supplies none. The length
                      // has to be compared with the rest of the stream before memory is set aside
                      // for it.
                      return Stream(
                          {Ref("Flags", MemberType{BinaryType::PrimitiveArray, PrimitiveType::Int64, {}, 0}, 3)},
                          [](NrbfWriter& w) { w.ArraySinglePrimitive(3, 1 << 19, PrimitiveType::Int64); });
                    }},
        RefusalCase{"ArrayOverTheLengthLimit", "bad array length",
                    [] {
                      return Stream({Ref("Things", MemberType{BinaryType::ObjectArray, PrimitiveType::None, {}, 0}, 3)},
                                    [](NrbfWriter& w) {
                                      // The null run below matches the length, so a few bytes
                                      // would describe the whole array and a comparison with the
                                      // stream's size could not stop it. Only a limit on the
                                      // length itself does. The member is unknown to this build,
                                      // yet it is checked like the others.
                                      w.ArraySingleObject(3, 0x7FFFFFFF);
                                      w.NullMultiple(0x7FFFFFFF);
                                    });
                    }},
        RefusalCase{"NegativeMemberCount", "bad member count -1",
                    [] {
                      std::vector<std::uint8_t> out;
                      NrbfWriter w(out);
                      w.Header(1);
                      w.Library(2, kLib);
                      // Written field by field, because the writer's own call takes the count from
                      // a vector and could not produce -1. The stream stops right after it, as the
                      // reader must not get any further.
                      w.Record(RecordType::ClassWithMembersAndTypes);
                      w.Int32(1);
                      w.String(PlayerDataFormatter::PlayerDataClass);
                      w.Int32(-1);
                      return out;
                    }},
        RefusalCase{"DeepInlineNesting", "nested too deeply",
                    [] {
                      return Stream({{{"Deep", MemberType::Class("Profile.Node", 2)}, [](NrbfWriter& w) {
                                        std::vector<MemberDecl> m = {{"Next", MemberType::Class("Profile.Node", 2)}};
                                        // Each node holds the next one inline, so a reader that
                                        // calls itself for each level would go 200 deep. The ids
                                        // run from -10 to -209 to keep them distinct, and one null
                                        // closes the chain.
                                        for (int i = 0; i < 200; ++i)
                                          w.ClassWithMembersAndTypes(-(i + 10), "Profile.Node", m, 2);
                                        w.ObjectNull();
                                      }}});
                    }},
        RefusalCase{"WrongFormatVersion", "format version 1.1",
                    [] {
                      auto b = Valid();
                      // The version follows the record byte and three numbers of four bytes each,
                      // so its minor part starts at 1 + 3 * 4 = 13.
                      b[13] = 1;  // minor version
                      return b;
                    }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(PlayerDataFormatterReading, EveryTruncationOfAValidFileIsRefused) {
  auto valid = Valid();
  // Starts from the empty prefix and stops one byte short of the whole file, which would be valid.
  // Each cut must end in a format error, not in another exception or in a record read in part.
  for (std::size_t n = 0; n < valid.size(); ++n) {
    std::vector<std::uint8_t> cut(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_THROW(Decode(cut), NrbfError) << "prefix of " << n << " bytes";
  }
}

TEST(PlayerDataFormatterReading, DeepNestingJustInsideTheLimitIsAccepted) {
  auto bytes = Stream({{{"Deep", MemberType::Class("Profile.Node", 2)},
                        [](NrbfWriter& w) {
                          std::vector<MemberDecl> m = {{"Next", MemberType::Class("Profile.Node", 2)}};
                          // Thirty levels pass while the 200 of DeepInlineNesting are refused, so
                          // a change to the limit has to stay between the two.
                          for (int i = 0; i < 30; ++i) w.ClassWithMembersAndTypes(-(i + 10), "Profile.Node", m, 2);
                          w.ObjectNull();
                        }},
                       Int("Version", 4)});
  // Version comes after the nested value, so reading 4 shows that the reader left all the levels
  // at the right byte.
  EXPECT_EQ(Decode(bytes).Version, 4);
}

}  // namespace
