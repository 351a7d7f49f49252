/*
 * Turns colours into named single values and back, and checks how a selector picks a surrogate.
 * The round trip goes through a real stream: the writer lays down a class record, the reader
 * parses it into a graph, and its members are copied by name into a SerializationInfo for the
 * surrogate.
 */
#include <gtest/gtest.h>

#include "profile/nrbf/NrbfError.h"
#include "profile/nrbf/NrbfReader.h"
#include "profile/nrbf/NrbfWriter.h"
#include "profile/nrbf/SerializationInfo.h"
#include "profile/surrogates/ColorSerializationSurrogate.h"

using namespace Profile::Nrbf;
using Profile::Surrogates::ColorSerializationSurrogate;

namespace {

TEST(ColorSerializationSurrogate, WritesFourSinglesNamedRGBAInOrder) {
  ColorSerializationSurrogate ss;
  SerializationInfo info;
  ss.GetObjectData(Platform::Color(0.1f, 0.2f, 0.3f, 0.4f), info);
  // The comparison covers names, values and order, and is exact, so the channels must pass through
  // without rounding.
  const std::vector<std::pair<std::string, float>> expected = {{"r", 0.1f}, {"g", 0.2f}, {"b", 0.3f}, {"a", 0.4f}};
  EXPECT_EQ(info.Values(), expected);
}

TEST(ColorSerializationSurrogate, RebuildsAColourFromAStreamByMemberName) {
  // A colour as a class record whose members come in another order, read back
  // by name through the surrogate.
  std::vector<std::uint8_t> bytes;
  NrbfWriter w(bytes);
  w.Header(1);
  w.Library(2, "Platform");
  auto single = MemberType::Of(PrimitiveType::Single);
  std::vector<MemberDecl> members = {{"a", single}, {"b", single}, {"g", single}, {"r", single}};
  // The root has id 1, as announced in the header, and refers to library 2, which is why the
  // library record comes first.
  w.ClassWithMembersAndTypes(1, ColorSerializationSurrogate::TypeName, members, 2);
  // The values follow the declared order a, b, g, r, so a reader going by position would swap red
  // with alpha.
  for (float v : {1.f, 0.75f, 0.5f, 0.25f}) w.Single(v);
  w.MessageEnd();

  Graph g = NrbfReader::Parse(bytes);
  SerializationInfo info;
  // The reader keeps the value in a wider field. Narrowing it back to float loses nothing here,
  // since quarters are exact.
  for (std::size_t i = 0; i < g.Root()->meta->members.size(); ++i)
    info.AddValue(g.Root()->meta->members[i].name, static_cast<float>(g.Root()->values[i].real));
  Platform::Color c = ColorSerializationSurrogate().SetObjectData(info);
  EXPECT_EQ(c, Platform::Color(0.25f, 0.5f, 0.75f, 1.f));

  // With g, b and a missing, the surrogate throws instead of filling in defaults.
  SerializationInfo partial;
  partial.AddValue("r", 1.f);
  EXPECT_THROW(ColorSerializationSurrogate().SetObjectData(partial), NrbfError);
}

TEST(SurrogateSelector, FindsASurrogateByTypeAndStreamingContext) {
  // Two separate instances, so comparing addresses shows which registration answered.
  ColorSerializationSurrogate colour, other;
  SurrogateSelector selector;
  selector.AddSurrogate(ColorSerializationSurrogate::TypeName, StreamingContextStates::All, &colour);
  selector.AddSurrogate("Only.OnFile", StreamingContextStates::File, &other);
  // A registration for All also answers for a single context such as Persistence.
  EXPECT_EQ(selector.GetSurrogate(ColorSerializationSurrogate::TypeName, StreamingContextStates::Persistence), &colour);
  EXPECT_EQ(selector.GetSurrogate("Only.OnFile", StreamingContextStates::File), &other);
  // The type name alone is not enough: a surrogate registered for File is not found under
  // Remoting.
  EXPECT_EQ(selector.GetSurrogate("Only.OnFile", StreamingContextStates::Remoting), nullptr);
  EXPECT_EQ(selector.GetSurrogate("Unknown.Type", StreamingContextStates::All), nullptr);
}

}  // namespace
