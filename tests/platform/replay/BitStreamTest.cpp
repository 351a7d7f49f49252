/*
 * Writes numbers through BitWriter into a byte vector and reads them back through BitReader,
 * checking the value and the exact number of bits spent. Flush comes before a reader is built on
 * the bytes. Overlong or cut input gives 0 and a failure that later reads keep.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/replay/BitStream.h"

using namespace Platform;

namespace {

TEST(BitStreamTest, NumbersComeBackWithTheirCodeLengths) {
  struct Case {
    std::int64_t value;
    bool isSigned;
    std::size_t bits;  // what the code costs
  };
  // An unsigned v costs 2n - 1 bits, n being the bit length of v + 1: 6 gives 7, three bits, so 5;
  // 7 gives 8, four bits, so 7. Signed 0, -1, 1, -2 cost as much as unsigned 0, 1, 2, 3.
  const Case cases[] = {
      {0, false, 1},
      {1, false, 3},
      {2, false, 3},
      {3, false, 5},
      {6, false, 5},
      {7, false, 7},
      {0xFFFFFFFEll, false, 63},
      {0xFFFFFFFFll, false, 65},
      {0, true, 1},
      {-1, true, 3},
      {1, true, 3},
      {-2, true, 5},
      {std::numeric_limits<std::int32_t>::max(), true, 63},
      {std::numeric_limits<std::int32_t>::min(), true, 65},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes;
    BitWriter w(bytes);
    w.Bits(0b101, 3);  // off the byte boundary on purpose
    if (c.isSigned)
      w.Signed(static_cast<std::int32_t>(c.value));
    else
      w.Unsigned(static_cast<std::uint32_t>(c.value));
    EXPECT_EQ(w.bitCount(), 3 + c.bits) << c.value;
    // A marker right behind the number: reading it back shows that the reader stopped where the
    // code ends.
    w.Bit(true);
    w.Flush();
    BitReader r(bytes.data(), bytes.size());
    EXPECT_EQ(r.Bits(3), 0b101u);
    const std::int64_t back =
        c.isSigned ? static_cast<std::int64_t>(r.Signed()) : static_cast<std::int64_t>(r.Unsigned());
    EXPECT_EQ(back, c.value);
    EXPECT_TRUE(r.Bit()) << c.value;
    EXPECT_FALSE(r.failed());
  }
}

TEST(BitStreamTest, ReadingPastTheEndOrAnOverlongCodeFailsAndStaysFailed) {
  const std::vector<std::uint8_t> zeros(6, 0);  // 48 zeros: longer than any code's lead
  BitReader longCode(zeros.data(), zeros.size());
  EXPECT_EQ(longCode.Unsigned(), 0u);
  EXPECT_TRUE(longCode.failed());

  std::vector<std::uint8_t> bytes;
  BitWriter w(bytes);
  w.Unsigned(1000);  // 19 bits
  w.Flush();
  // 19 bits take three bytes; the two left hold 16, so the code starts but cannot finish.
  bytes.pop_back();  // the code loses its last bits
  BitReader cut(bytes.data(), bytes.size());
  EXPECT_EQ(cut.Unsigned(), 0u);
  EXPECT_TRUE(cut.failed());
  EXPECT_EQ(cut.Bits(1), 0u);  // stays failed
  BitReader empty(nullptr, 0);
  EXPECT_FALSE(empty.Bit());
  EXPECT_TRUE(empty.failed());
  EXPECT_TRUE(empty.atEnd());
}

}  // namespace
