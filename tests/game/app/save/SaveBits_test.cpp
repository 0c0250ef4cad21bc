/*
 * Checks the helpers that keep flags and small counters in plain byte arrays. Each takes its limit
 * from the caller, as a width in bits or a count of bytes, and has to ignore indices outside it
 * even where the array goes on. Setters report only a bit that went from 0 to 1, and the marks
 * follow that answer.
 */
#include "game/app/save/SaveBits.h"

#include <gtest/gtest.h>

namespace {

TEST(SaveBits, SetBitAnswersWhetherItSetANewBit) {
  struct Case {
    int32_t n, value, width;
    uint8_t before;
    int32_t result;
    uint8_t after;
  };
  const Case cases[] = {
      {3, 1, 8, 0x00, 1, 0x08},   // newly set
      {3, 1, 8, 0x08, 0, 0x08},   // already set
      {3, 0, 8, 0x0F, 0, 0x07},   // cleared
      {3, 2, 8, 0x0F, 0, 0x07},   // any value but 1 clears
      {8, 1, 8, 0x00, 0, 0x00},   // n at the width
      {-1, 1, 8, 0x00, 0, 0x00},  // negative: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "n " << c.n << " value " << c.value);
    // The width of 8 ends the set after its first byte, so the second is a guard that has to keep
    // its value.
    uint8_t set[2] = {c.before, 0xA5};
    EXPECT_EQ(SetBit(c.n, c.value, c.width, set), c.result);
    EXPECT_EQ(set[0], c.after);
    EXPECT_EQ(set[1], 0xA5);
    // The range tests come first in the chain, so the shift is never evaluated with a negative n.
    EXPECT_EQ(TestBit(c.n, c.width, set), c.n >= 0 && c.n < c.width && (c.after & (1 << c.n)) != 0 ? 1 : 0);
  }
}

TEST(SaveBits, MarksFollowOnlyNewBits) {
  uint8_t set[2] = {};
  uint8_t marks[2] = {};
  // Bit 9 is bit 1 of byte 1, hence the mask 0x02.
  EXPECT_EQ(SetBitMarked(9, 1, 16, set, marks), 1);
  EXPECT_EQ(marks[1], 0x02);
  marks[1] = 0;                                      // seen
  EXPECT_EQ(SetBitMarked(9, 1, 16, set, marks), 0);  // already set: marks stay
  EXPECT_EQ(marks[1], 0x00);
  marks[1] = 0x02;
  EXPECT_EQ(SetBitMarked(9, 0, 16, set, marks), 0);  // clearing keeps the mark
  EXPECT_EQ(set[1], 0x00);
  EXPECT_EQ(marks[1], 0x02);
  EXPECT_EQ(SetBitMarked(-9, 1, 16, set, marks), 0);
  EXPECT_EQ(set[0] | set[1], 0);
}

TEST(SaveBits, BytesClampAndBoundTheirIndex) {
  // The array has four bytes but the calls pass a count of 3, so index 3 is real storage that must
  // stay 5.
  int8_t bytes[4] = {5, 5, 5, 5};
  SetByteClamped(0, 3, 12, 9, bytes);
  SetByteClamped(1, 3, -4, 9, bytes);
  SetByteClamped(3, 3, 7, 9, bytes);   // past the count
  SetByteClamped(-1, 3, 7, 9, bytes);  // negative
  EXPECT_EQ(bytes[0], 9);
  EXPECT_EQ(bytes[1], 0);
  EXPECT_EQ(bytes[3], 5);
  AddByteClamped(2, 3, 100, 9, bytes);
  EXPECT_EQ(bytes[2], 9);
  AddByteClamped(2, 3, -100, 9, bytes);
  EXPECT_EQ(bytes[2], 0);
  EXPECT_EQ(GetByte(0, 3, bytes), 9);
  EXPECT_EQ(GetByte(3, 3, bytes), 0);
  EXPECT_EQ(GetByte(-1, 3, bytes), 0);
  EXPECT_TRUE(ByteAtLeast(0, 3, 9, bytes));
  EXPECT_FALSE(ByteAtLeast(0, 3, 10, bytes));
  // A bad index fails even a threshold of 0, which a byte read as 0 would meet.
  EXPECT_FALSE(ByteAtLeast(3, 3, 0, bytes));
}

TEST(SaveBits, PercentOfBits) {
  const uint8_t set[2] = {0x0F, 0x01};  // bits 0..3 and 8
  // Both ends are included: bits 0 to 7 are eight places with four set.
  EXPECT_FLOAT_EQ(PercentOfBits(0, 7, 16, set), 50.0f);
  EXPECT_FLOAT_EQ(PercentOfBits(0, 15, 16, set), 5.0f / 16.0f * 100.0f);
  // A refused range answers -1, which keeps it apart from a real 0 percent.
  EXPECT_FLOAT_EQ(PercentOfBits(0, 16, 16, set), -1.0f);  // last at the width
  EXPECT_FLOAT_EQ(PercentOfBits(5, 4, 16, set), 0.0f);    // empty range
  EXPECT_FLOAT_EQ(Percent(0, 0), 0.0f);
}

}  // namespace
